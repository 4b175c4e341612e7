/*
 * Joins drive and directory into a prefix for file names.
 */
#include "soundcfg/core/game_path.h"

namespace soundcfg {

void gameDirectory(Text& text, char driveLetter, const char* path) {
    append(text, driveLetter);
    append(text, ":\\");
    append(text, path);
    // The drive part guarantees a last character.
    if (text.chars[text.length - 1] != '\\')
        append(text, '\\');
}

} // namespace soundcfg
