/*
 * Starts the font configuration load on a second thread and joins it at most once.
 */
#include "app_shell/startup/font_warm_up.h"

#include "platform/fonts.h"

FontWarmUp::FontWarmUp() {
    if (platform::hasFontConfiguration())
        thread_ = std::thread(platform::loadFontConfiguration);
}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::wait() {
    if (thread_.joinable())
        thread_.join();
}
