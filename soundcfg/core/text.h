#pragma once

// A text of at most 255 characters that never grows past its limit and stays NUL-terminated,
// so DOS can take it as a path.
namespace soundcfg {

struct Text {
    static constexpr int limit = 255;
    char chars[limit + 1];
    int length;
};

void append(Text& text, char c);
void append(Text& text, const char* s);
// Decimal digits without sign, leading zeros or blanks.
void appendDecimal(Text& text, unsigned value);

} // namespace soundcfg
