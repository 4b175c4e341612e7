#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The middle sample (the upper one of an even count); 0 without samples.
inline double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// Median wall time of `runs` calls, in microseconds.
inline double medianMicros(int runs, const std::function<void()>& body) {
    std::vector<double> samples;
    samples.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    return median(std::move(samples));
}

// Runs the bodies in turn, `runs` rounds of each, so that the shared machine's drift touches
// them alike; the median wall time of each, in microseconds.
inline std::vector<double> mediansInTurn(int runs,
                                         const std::vector<std::function<void()>>& bodies) {
    std::vector<std::vector<double>> samples(bodies.size());
    for (int i = 0; i < runs; ++i) {
        for (std::size_t b = 0; b < bodies.size(); ++b) {
            const auto start = std::chrono::steady_clock::now();
            bodies[b]();
            const auto end = std::chrono::steady_clock::now();
            samples[b].push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& s : samples)
        medians.push_back(median(std::move(s)));
    return medians;
}

struct Row {
    std::string what;
    double ours;
    double limit;
};

inline void printTable(const std::string& title, const std::string& limitName,
                       const std::vector<Row>& rows) {
    std::printf("%s\n", title.c_str());
    std::printf("%-44s %12s %12s %8s\n", "measure", "ours (us)", limitName.c_str(), "ratio");
    for (const Row& row : rows)
        std::printf("%-44s %12.0f %12.0f %8.2f\n", row.what.c_str(), row.ours, row.limit,
                    row.ours / row.limit);
}

} // namespace bench
