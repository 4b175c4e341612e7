#include "emulator_control/process_probe.h"

#include "emulator_control/command_words.h"
#include "emulator_control/script_state.h"
#include "platform/child_process.h"
#include "platform/system_info.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace emulator_control {

namespace {

// procps cuts every line of the listing to COLUMNS (or COLS) when set, and PS_FORMAT can
// replace the command column; the child gets the environment without them.
std::vector<char*> listingEnvironment() {
    static constexpr std::string_view dropped[] = {"COLUMNS=", "COLS=", "PS_FORMAT="};
    std::vector<char*> env;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        bool keep = true;
        for (std::string_view prefix : dropped)
            keep = keep && !text.starts_with(prefix);
        if (keep)
            env.push_back(*entry);
    }
    env.push_back(nullptr);
    return env;
}

// Each line of `/bin/ps -ax -o uid= -o command=` is a user id, blanks, and the command; only
// the commands of this user's processes are kept, one a line.
QByteArray ownCommands(const QByteArray& listing) {
    const QByteArray uid = QByteArray::number(qulonglong(geteuid()));
    QByteArray own;
    own.reserve(listing.size());
    for (qsizetype start = 0; start < listing.size();) {
        qsizetype end = listing.indexOf('\n', start);
        if (end < 0)
            end = listing.size();
        qsizetype i = start;
        while (i < end && listing[i] == ' ')
            ++i;
        const qsizetype digits = i;
        while (i < end && listing[i] >= '0' && listing[i] <= '9')
            ++i;
        if (i - digits == uid.size() && i < end && listing[i] == ' ' &&
            listing.mid(digits, i - digits) == uid)
            own.append(listing.mid(i + 1, end - i - 1)).append('\n');
        start = end + 1;
    }
    return own;
}

} // namespace

bool isProcessRunning(const QString& processName) {
    int fds[2];
    if (!platform::closeOnExecPipe(fds))
        return false;
    const std::vector<char*> env = listingEnvironment();
    // Another user's process may carry any command line it likes, ours too.
    const pid_t pid = platform::spawn("/bin/ps", {"/bin/ps", "-ax", "-o", "uid=", "-o", "command="},
                                      fds[1], env.data());
    close(fds[1]);

    QByteArray listing;
    if (pid > 0) {
        char chunk[16384];
        for (;;) {
            const ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n > 0)
                listing.append(chunk, n);
            else if (n == 0 || errno != EINTR)
                break;
        }
    }
    close(fds[0]);
    if (pid > 0)
        platform::reap(pid);
    return listingContains(ownCommands(listing), processName);
}

namespace {

// The line breaks between processes stay what they are.
bool printable(char c) {
    return c == '\n' || (c >= 0x20 && c < 0x7f && c != '?');
}

QByteArray withUnprintableRunsFolded(const QByteArray& text) {
    QByteArray folded;
    folded.reserve(text.size());
    for (const char c : text) {
        if (printable(c))
            folded.append(c);
        else if (folded.isEmpty() || folded.back() != '?')
            folded.append('?');
    }
    return folded;
}

} // namespace

bool listingContains(const QByteArray& listing, const QString& processName) {
    return withUnprintableRunsFolded(listing).contains(
        withUnprintableRunsFolded(processName.toUtf8()));
}

QString ownEmulatorListing() {
    return QLatin1String(emulatorProcessName) + ' ' + platform::applicationDataFolder() + '/';
}

namespace {

// A pid file may name a process of another user (a number reused, or a file planted): that
// one is never our emulator, even for root, who may signal anyone.
bool livesAsOurs(pid_t pid) {
    struct stat info = {};
    if (stat("/proc/self", &info) == 0)
        return stat(QByteArray("/proc/" + QByteArray::number(pid)).constData(), &info) == 0 &&
               info.st_uid == geteuid();
    // Without /proc (macOS), a signal this user may not send tells another user's process.
    return kill(pid, 0) == 0;
}

} // namespace

bool isOwnEmulatorRunning() {
    const pid_t pid = readRecordedPid(platform::applicationDataFolder());
    if (pid <= 1 || !livesAsOurs(pid))
        return false;
    return isProcessRunning(ownEmulatorListing());
}

} // namespace emulator_control
