#pragma once

#include "emulator_control/settings/settings_store.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <QFile>

#include <gtest/gtest.h>

namespace launcher_test {

// A launcher stores "Architektur" once its event loop runs. Looked for in the file itself:
// this process's settings reader was seen (Qt 6.8, memory disk) to go on answering from an
// older reading while the file already held it.
inline testing::AssertionResult launcherRunning() {
    const QString file = emulator_control::SettingsStore::standard().fileName();
    const auto stored = [&] {
        const QByteArray text = test_support::readFile(file);
        return text.startsWith("Architektur=") || text.contains("\nArchitektur=");
    };
    if (test_support::waitUntil(stored))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "no \"Architektur\" stored; " << file.toStdString()
           << (QFile::exists(file) ? " holds:\n" + test_support::readFile(file).toStdString()
                                   : std::string(" is not there"));
}

} // namespace launcher_test
