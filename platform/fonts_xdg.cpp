/*
 * Loads fontconfig's configuration ahead of Qt's own first use.
 */
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

namespace platform {

bool hasFontConfiguration() {
    return true;
}

void loadFontConfiguration() {
    FcInit();
}

} // namespace platform
