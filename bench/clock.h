/*
 * Times benchmarks on a steady clock, in milliseconds with their fraction.
 */
#pragma once

#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace bench
