// Linked into every program of the ThreadSanitizer tree, the launcher too.
//
// The options are built in, so a program started with a cleared environment (env -i, or a
// child of a test) still runs with them, and a report fails it whoever started it.
//
// Qt starts a QProcess's child with clone(CLONE_VM | CLONE_VFORK): the child runs in the
// parent's memory until it execs. ThreadSanitizer's clone turns all checking off in a child of
// a threaded process, and in shared memory that lands on the parent's thread, which from then
// on sees no lock it takes. Such a clone goes straight to glibc here.
//
// glibc's setenv and posix_spawn are not instrumented, so ThreadSanitizer alone never sees a
// change of the environment race a child started from it. Here each change of the environment
// is a write, and each start of a child a read, of one shared place: a change on one thread and
// a start on another with no order between them is reported like any data race.

#include <dlfcn.h>
#include <sched.h>
#include <spawn.h>
#include <stdarg.h>
#include <stdlib.h>
#include <unistd.h>

extern "C" {

const char* __tsan_default_options() {
    return "suppressions=\"" DERLASTOR_TSAN_SUPPRESSIONS "\"";
}

void __tsan_read8(void* address);
void __tsan_write8(void* address);
int __tsan_get_report_data(void* report, const char** description, int* count, int* stacks,
                           int* accesses, int* locations, int* mutexes, int* threads,
                           int* uniqueThreads, void** sleepTrace, unsigned long traceSize);
int __tsan_get_report_mop(void* report, unsigned long index, int* thread, void** address, int* size,
                          int* write, int* atomic, void** trace, unsigned long traceSize);
}

namespace {

// Stands for the array environ points to and the strings in it.
long environmentPlace;

template <typename Function> Function* next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// Not inlined: the report then names the call that changed or read the environment.
[[gnu::noinline]] void environmentChanged() {
    __tsan_write8(&environmentPlace);
}

// Every child the launcher starts gets environ or a copy just made from it.
[[gnu::noinline]] void environmentRead() {
    __tsan_read8(&environmentPlace);
}

} // namespace

// Called for every report with whether a suppression matched it. A race on the environment is
// never suppressed: the suppressions for what Qt orders match any report with a queued call in
// one of its stacks, and a change of the environment may well run in one.
namespace __tsan {
struct ReportDesc;
bool OnReport(const ReportDesc* report, bool suppressed) {
    void* const opaque = const_cast<ReportDesc*>(report);
    const char* description = nullptr;
    int count = 0, stacks = 0, accesses = 0, locations = 0, mutexes = 0, threads = 0,
        uniqueThreads = 0;
    void* sleepTrace = nullptr;
    if (!suppressed ||
        !__tsan_get_report_data(opaque, &description, &count, &stacks, &accesses, &locations,
                                &mutexes, &threads, &uniqueThreads, &sleepTrace, 0))
        return suppressed;
    for (int i = 0; i < accesses; ++i) {
        int thread = 0, size = 0, write = 0, atomic = 0;
        void* address = nullptr;
        void* trace = nullptr;
        if (__tsan_get_report_mop(opaque, i, &thread, &address, &size, &write, &atomic, &trace,
                                  0) &&
            address == &environmentPlace)
            return false;
    }
    return true;
}
} // namespace __tsan

extern "C" {

int setenv(const char* name, const char* value, int replace) {
    static const auto real = next<int(const char*, const char*, int)>("setenv");
    environmentChanged();
    return real(name, value, replace);
}

int unsetenv(const char* name) {
    static const auto real = next<int(const char*)>("unsetenv");
    environmentChanged();
    return real(name);
}

int putenv(char* entry) {
    static const auto real = next<int(char*)>("putenv");
    environmentChanged();
    return real(entry);
}

int clearenv() {
    static const auto real = next<int()>("clearenv");
    environmentChanged();
    return real();
}

using Spawn = int(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                  char* const[], char* const[]);

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
    static Spawn* const real = next<Spawn>("posix_spawn");
    environmentRead();
    return real(pid, path, actions, attributes, argv, envp);
}

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
    static Spawn* const real = next<Spawn>("posix_spawnp");
    environmentRead();
    return real(pid, file, actions, attributes, argv, envp);
}

int clone(int (*function)(void*), void* stack, int flags, void* argument, ...) {
    using Clone = int(int (*)(void*), void*, int, void*, ...);
    static Clone* const threadSanitizers = next<Clone>("clone");
    static Clone* const glibcs =
        reinterpret_cast<Clone*>(dlsym(dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD), "clone"));
    // Taken whether passed or not, as glibc's clone does: it reads them only when the flags
    // ask for them.
    va_list rest;
    va_start(rest, argument);
    pid_t* const parentTid = va_arg(rest, pid_t*);
    void* const tls = va_arg(rest, void*);
    pid_t* const childTid = va_arg(rest, pid_t*);
    va_end(rest);
    Clone* const real = flags & CLONE_VM ? glibcs : threadSanitizers;
    return real(function, stack, flags, argument, parentTid, tls, childTid);
}
}
