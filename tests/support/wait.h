#pragma once

#include <functional>

namespace test_support {

// Runs the event loop (when there is one) until `done` holds or `timeoutMs` passes; answers
// whether it held. The default is long on purpose: this waits for something to happen and
// times nothing, and a loaded machine running two test suites at once may be slow to get there.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000);

} // namespace test_support
