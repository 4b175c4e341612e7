#pragma once

#include "tests/support/wait.h"

#include <QString>

#include <functional>

namespace bench {

// A throwaway home for a benchmark that runs the window in its own process, headless.
inline void useHeadlessHome(const QString& home) {
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
}

// Polls `done` (running the event loop) for at most 30 s; answers whether it held. The short
// pause keeps the poll from adding much to what is measured.
inline bool waitFor(const std::function<bool()>& done) {
    return test_support::waitUntil(done, 30000, 200);
}

} // namespace bench
