#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <sys/types.h>

namespace test_support {

// A process of another user of this machine that the listing shows as `shownAs`: a sleep
// started through runuser as a user made for it (no home, no login). Needs root; ended with
// the object.
class ForeignProcess {
public:
    explicit ForeignProcess(const QByteArray& shownAs);
    ~ForeignProcess();
    ForeignProcess(const ForeignProcess&) = delete;
    ForeignProcess& operator=(const ForeignProcess&) = delete;

    // 0 when it could not be started.
    pid_t pid() const { return pid_; }

    // Why no such process can be had here, or nothing.
    static QString unavailableBecause();

private:
    QProcess runuser_;
    pid_t pid_ = 0;
};

} // namespace test_support
