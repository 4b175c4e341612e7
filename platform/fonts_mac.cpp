/*
 * Reports no font configuration and makes loading one a no-op.
 */
#include "platform/fonts.h"

namespace platform {

bool hasFontConfiguration() {
    return false;
}

void loadFontConfiguration() {}

} // namespace platform
