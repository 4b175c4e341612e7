#include "app_shell/lets_move_it/move_commands.h"

namespace lets_move_it {

QString shellQuoted(const QString& text) {
    // Inside single quotes every character is literal; a quote itself closes the word, adds
    // an escaped quote and reopens it.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString appleScriptString(const QString& text) {
    QString literal;
    literal.reserve(text.size() + 2);
    literal += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            literal += QLatin1String("\\\\");
            break;
        case '"':
            literal += QLatin1String("\\\"");
            break;
        case '\n':
            literal += QLatin1String("\\n");
            break;
        case '\r':
            literal += QLatin1String("\\r");
            break;
        case '\t':
            literal += QLatin1String("\\t");
            break;
        default:
            literal += c;
        }
    }
    literal += QLatin1Char('"');
    return literal;
}

QString administratorTestCommandLine() {
    // The group list is split on blanks, so "admin" must be a whole group name: "lpadmin"
    // or "lp-admin" do not count.
    return QStringLiteral("groups \"$(id -un)\" | grep -qE '(^|[[:space:]])admin([[:space:]]|$)'");
}

QString privilegedMoveScript(const QString& bundlePath, const QString& destinationPath,
                             const QString& userName) {
    const QString destination = shellQuoted(destinationPath);
    return QStringLiteral("rm -Rf %1 && cp -R %2 %1 && chown -R %3 %1 && rm -R %2")
        .arg(destination, shellQuoted(bundlePath), shellQuoted(userName + QLatin1String(":staff")));
}

QString privilegedMoveCommandLine(const QString& bundlePath, const QString& destinationPath,
                                  const QString& userName) {
    const QString appleScript =
        QLatin1String("do shell script ") +
        appleScriptString(privilegedMoveScript(bundlePath, destinationPath, userName)) +
        QLatin1String(" with administrator privileges");
    return QLatin1String("osascript -e ") + shellQuoted(appleScript);
}

} // namespace lets_move_it
