/*
 * Looks a manual up in the bundle and hands its path to the desktop. A file that is not found is
 * reported on standard output and in a box; one that does not open is reported in a box, with
 * advice that fits its type.
 */
#include "main_window/messages/manual_file.h"

#include "main_window/messages/not_opened.h"
#include "main_window/messages/printed_line.h"
#include "platform/bundle.h"
#include "platform/desktop_open.h"

#include <QWidget>

namespace main_window {

void ManualFile::open(const QString& resource, const QString& type, const QString& directory,
                      QWidget* window) {
    const QString path = platform::Bundle::main().pathForResource(resource, type, directory);
    if (path.isEmpty()) {
        printLine("Datei " + resource + '.' + type + " nicht gefunden");
        tellNotOpened(window,
                      tr("Die Datei „%1“ fehlt in der Installation.").arg(resource + '.' + type),
                      tr("Installieren Sie Der Lastor neu, um sie wiederzubekommen."));
        return;
    }
    // The classic manual is a PDF, the Zenit one plain text.
    const QString todo =
        type == QLatin1String("pdf")
            ? tr("Installieren Sie ein Programm, das diese Art Datei anzeigt, zum Beispiel "
                 "einen PDF-Betrachter.")
            : tr("Installieren Sie ein Programm, das diese Art Datei anzeigt, zum Beispiel "
                 "einen Texteditor.");
    // The advice is chosen beforehand, and the callback holds its own copies of it and the path,
    // so it does not depend on this call's variables.
    platform::openWithDesktop(path, window, [window, path, todo] {
        tellNotOpened(window, tr("Die Datei „%1“ ließ sich nicht öffnen.").arg(path), todo);
    });
}

} // namespace main_window
