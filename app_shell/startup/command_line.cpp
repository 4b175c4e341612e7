/*
 * Answers the help and version options before the launcher starts. The arguments are searched
 * first; without a match the caller gets nullopt and no Qt object has been made. Otherwise a
 * QCoreApplication lives just long enough to translate and print the text, and the exit status
 * tells whether the output was written.
 */
#include "app_shell/startup/command_line.h"

#include "app_shell/startup/translations.h"
#include "platform/bundle.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

enum class Asked { Nothing, Help, Version };

Asked asked(int argc, char** argv) {
    // The first match wins: `--version --help` prints the version. Index 0 is skipped, being the
    // program's name.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return Asked::Help;
        if (std::strcmp(argv[i], "--version") == 0)
            return Asked::Version;
    }
    return Asked::Nothing;
}

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    const Asked question = asked(argc, argv);
    if (question == Asked::Nothing)
        return std::nullopt;
    // Only for the translations; no display is needed.
    int coreArgc = 1;
    // Qt keeps a reference to the count, so coreArgc must outlive app. At 1, it shows Qt the
    // program name alone.
    QCoreApplication app(coreArgc, argv);
    installTranslations(app);
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    QString text;
    if (question == Asked::Version) {
        text = QStringLiteral("%1 %2\n").arg(name, platform::Bundle::main().shortVersionString());
    } else {
        text = QCoreApplication::translate("CommandLine", "Aufruf: %1 [OPTION]\n"
                                                          "Startet Der Lastor und Der Lastor "
                                                          "Zenit in DOSBox-X.\n"
                                                          "\n"
                                                          "  -h, --help     diese Hilfe zeigen "
                                                          "und beenden\n"
                                                          "      --version  die Version zeigen "
                                                          "und beenden\n")
                   .arg(name);
    }
    const QByteArray bytes = text.toLocal8Bit();
    // fwrite may only fill the buffer, and a full disk then shows at the flush; status 0 needs
    // both to succeed.
    const bool written = std::fwrite(bytes.constData(), 1, bytes.size(), stdout) ==
                             static_cast<size_t>(bytes.size()) &&
                         std::fflush(stdout) == 0;
    return written ? 0 : 1;
}
