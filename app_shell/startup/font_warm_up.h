#pragma once

#include <thread>

// Reading the system's font configuration is the largest single cost of the window's first
// text. It starts on a thread of its own while Qt loads, and the window's construction waits
// for it; Qt then finds it done. Where Qt does not use fontconfig it does nothing.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Before the first text is measured: fontconfig does not wait for a load under way but
    // starts one of its own.
    void wait();

private:
    std::thread thread_;
};
