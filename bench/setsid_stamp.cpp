// Stands in for setsid on the benchmark's PATH: notes the steady clock in nanoseconds in the
// file DERLASTOR_BENCH_STAMP names, then becomes the real setsid (DERLASTOR_BENCH_SETSID), so
// that the benchmark can tell how long the script took to reach the emulator's spawn.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

int main(int, char** argv) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* stamp = std::getenv("DERLASTOR_BENCH_STAMP");
    const char* setsid = std::getenv("DERLASTOR_BENCH_SETSID");
    if (stamp == nullptr || setsid == nullptr)
        return 127;
    if (FILE* file = std::fopen(stamp, "w")) {
        std::fprintf(file, "%lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(file);
    }
    execv(setsid, argv);
    return 127;
}
