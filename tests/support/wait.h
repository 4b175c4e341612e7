#pragma once

#include <functional>

namespace test_support {

// Runs the event loop (when there is one) until `done` holds or `timeoutMs` passes; answers
// whether it held. The default is long on purpose: this waits for something to happen and
// times nothing, and a loaded machine running two test suites at once may be slow to get there.
// Between two looks it sleeps `pauseMicros`; a benchmark takes a short pause, so that the
// wait adds little to what it measures.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000, int pauseMicros = 5000);

} // namespace test_support
