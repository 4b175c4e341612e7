/*
 * Finds where the first line in a raw buffer ends and reads one digit from it.
 */
#include "soundcfg/core/choice_line.h"

namespace soundcfg {

int choiceLineLength(const unsigned char* bytes, int size) {
    int length = 0;
    // Both bounds come before the byte access, so size 0 reads nothing.
    while (length < size && length < choiceLineLimit && bytes[length] != '\r' &&
           bytes[length] != 0x1A)
        ++length;
    return length;
}

short soundChoice(const unsigned char* line, int length) {
    if (length < 2 || line[1] < '0' || line[1] > '9')
        return 0;
    return static_cast<short>(line[1] - '0');
}

} // namespace soundcfg
