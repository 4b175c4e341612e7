/*
 * Reads the short note in the data folder and maps its exact words to the enum; whatever cannot be
 * opened or does not match becomes Unknown.
 */
#include "main_window/session/found_emulator.h"

#include <QFile>
#include <QFileInfo>

namespace main_window {

FoundEmulator readFoundEmulator(const QString& dataFolder) {
    const QString path = dataFolder + QStringLiteral("/emulator");
    // Not a FIFO, which would block the window, nor a folder.
    if (!QFileInfo(path).isFile())
        return FoundEmulator::Unknown;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FoundEmulator::Unknown;
    // The longest word takes 9 bytes with its newline, so 16 are enough for a longer file to
    // compare unequal.
    const QByteArray note = file.read(16);
    if (note == "dosbox-x\n")
        return FoundEmulator::DosboxX;
    if (note == "dosbox\n")
        return FoundEmulator::ClassicDosbox;
    if (note == "none\n")
        return FoundEmulator::None;
    return FoundEmulator::Unknown;
}

} // namespace main_window
