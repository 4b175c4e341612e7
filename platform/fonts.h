#pragma once

namespace platform {

// Whether Qt reads a font configuration of the system's before its first text: fontconfig's
// on Linux and the BSDs, none on macOS.
bool hasFontConfiguration();

// Reads it, so that Qt later finds it loaded.
void loadFontConfiguration();

} // namespace platform
