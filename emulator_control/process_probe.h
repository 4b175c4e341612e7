#pragma once

#include <QByteArray>
#include <QString>

namespace emulator_control {

// Whether `processName` stands anywhere in the listing of `/bin/ps -ax` (case-sensitive,
// over the whole listing, not line by line), of this user's processes only: another user's
// may carry any command line. The listing's bytes are searched as they are, so a process
// whose name is not valid UTF-8 cannot hide the others. Safe from any thread.
bool isProcessRunning(const QString& processName);

// The search itself: `processName` as UTF-8 bytes anywhere in the raw listing. ps shows a
// byte it cannot print as '?', one per byte or one per character depending on its locale,
// so on both sides every run of such bytes and '?' stands for any other such run.
bool listingContains(const QByteArray& listing, const QString& processName);

// The text only our own emulator's line carries: the launcher's data folder after
// "dosbox-x --conf ", whichever way the control script started it.
QString ownEmulatorListing();

// Whether the emulator the control script recorded (its pid file in the data folder) still
// lives as this user's process and our listing is there. Without a living recorded process no
// listing is read, so this costs next to nothing when no game runs.
bool isOwnEmulatorRunning();

} // namespace emulator_control
