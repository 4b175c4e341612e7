/*
 * Writes one line of text as UTF-8, newline included, and flushes stdout at once.
 */
#include "main_window/printed_line.h"

#include <cstdio>

namespace main_window {

void printLine(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace main_window
