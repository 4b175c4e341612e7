#pragma once

#include <QString>

namespace lets_move_it {

// One word for a POSIX shell that reads back as exactly `text`, whatever it holds.
QString shellQuoted(const QString& text);

// An AppleScript string literal, quotes included, that reads back as exactly `text`.
QString appleScriptString(const QString& text);

// Succeeds exactly when the current user belongs to the group admin. Fixed text: nothing
// from outside goes into it.
QString administratorTestCommandLine();

// The shell command run with administrator rights: replace the destination with a copy of
// the bundle, hand the copy to the user, remove the original; each step only after the one
// before it succeeded.
QString privilegedMoveScript(const QString& bundlePath, const QString& destinationPath,
                             const QString& userName);

// The command line for /bin/bash -c that has osascript run privilegedMoveScript() with
// administrator privileges. Its exit status is osascript's.
QString privilegedMoveCommandLine(const QString& bundlePath, const QString& destinationPath,
                                  const QString& userName);

} // namespace lets_move_it
