/*
 * Makes text printable by escaping its control characters, then writes it to standard output as
 * UTF-8 and flushes at once.
 */
#include "main_window/messages/printed_line.h"

#include <cstdio>

namespace main_window {

QString withoutControls(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // An escape character, 0x1b, becomes the four characters \x1b; the padding to two digits
        // turns 0x07 into \x07.
        const bool control = (u < 0x20 && u != '\n' && u != '\t') || (u >= 0x7f && u < 0xa0);
        if (control)
            shown += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

void printLine(const QString& line) {
    const QByteArray bytes = withoutControls(line).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace main_window
