/*
 * Turns arbitrary text or bytes into names made of letters, digits and underscores, the characters
 * GoogleTest accepts in the name of a parameterised case.
 */
#include "tests/support/case_name.h"

#include <cctype>

namespace test_support {

namespace {

bool isAlnum(char c) {
    // isalnum is undefined for negative values, which a plain char may hold.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string identifier(std::string_view text) {
    std::string name;
    for (const char c : text)
        name += isAlnum(c) ? c : '_';
    return name.empty() ? "empty" : name;
}

std::string bytesName(std::string_view bytes) {
    constexpr std::size_t shown = 16;
    if (bytes.empty())
        return "empty";
    static const char hex[] = "0123456789ABCDEF";
    std::string name;
    for (const char c : bytes.substr(0, shown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (isAlnum(c))
            name += c;
        else if (c == ' ')
            name += '_';
        else if (c == '\r')
            name += "_CR";
        else if (c == '\n')
            name += "_LF";
        else
            name += std::string("_x") + hex[byte >> 4] + hex[byte & 0xF];
    }
    // Appended piece by piece: "_" + a temporary string trips GCC 12's -Wrestrict at -O3.
    if (bytes.size() > shown) {
        // 201 times 'N' becomes sixteen N and "_201_bytes"; inputs alike in both parts would share
        // a name.
        name += '_';
        name += std::to_string(bytes.size());
        name += "_bytes";
    }
    return name;
}

} // namespace test_support
