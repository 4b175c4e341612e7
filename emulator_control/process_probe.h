#pragma once

#include <QByteArray>
#include <QString>

namespace emulator_control {

// Whether `processName` stands anywhere in the listing of `/bin/ps -ax` (case-sensitive,
// over the whole listing, not line by line). The listing's bytes are searched as they are,
// so a process whose name is not valid UTF-8 cannot hide the others. Safe from any thread.
bool isProcessRunning(const QString& processName);

// The search itself: `processName` as UTF-8 bytes anywhere in the raw listing.
bool listingContains(const QByteArray& listing, const QString& processName);

} // namespace emulator_control
