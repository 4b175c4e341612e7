#pragma once

#include <string>
#include <string_view>

namespace test_support {

// Name parts for parameterised cases, so a failing case is named by what it holds.

// Letters and digits stay, anything else becomes '_': for labels and folder paths.
std::string identifier(std::string_view text);

// Raw bytes where every byte counts: letters and digits stay, a space becomes '_', CR and LF
// become _CR and _LF, any other byte _xHH; past 16 bytes the name ends in the length.
std::string bytesName(std::string_view bytes);

} // namespace test_support
