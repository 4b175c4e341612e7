/*
 * Appends characters, strings and decimal numbers to a fixed buffer, dropping what exceeds the
 * limit.
 */
#include "soundcfg/core/text.h"

namespace soundcfg {

void append(Text& text, char c) {
    if (text.length < Text::limit)
        text.chars[text.length++] = c;
    text.chars[text.length] = 0;
}

void append(Text& text, const char* s) {
    while (*s)
        append(text, *s++);
}

void appendDecimal(Text& text, unsigned value) {
    // Higher digits go first: 388 recurses to 38, then 3.
    if (value >= 10)
        appendDecimal(text, value / 10);
    append(text, static_cast<char>('0' + value % 10));
}

} // namespace soundcfg
