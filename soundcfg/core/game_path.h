#pragma once

#include "soundcfg/core/text.h"

namespace soundcfg {

// "C:\" + the current directory as DOS reports it (no drive, no leading backslash) + a trailing
// backslash unless the text already ends in one, so a drive root stays "C:\".
void gameDirectory(Text& text, char driveLetter, const char* path);

} // namespace soundcfg
