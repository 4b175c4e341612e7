#pragma once

#include "emulator_control/settings/settings_store.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <QFile>

#include <gtest/gtest.h>

namespace launcher_test {

// A launcher stores "Architektur" once its event loop runs. When that never shows, the file
// tells whether the launcher never wrote it or this process never read it.
inline testing::AssertionResult launcherRunning() {
    const auto& store = emulator_control::SettingsStore::standard();
    if (test_support::waitUntil([&] { return store.stringForKey("Architektur").has_value(); }))
        return testing::AssertionSuccess();
    const QString file = store.fileName();
    return testing::AssertionFailure()
           << "no \"Architektur\" stored; " << file.toStdString()
           << (QFile::exists(file) ? " holds:\n" + test_support::readFile(file).toStdString()
                                   : std::string(" is not there"));
}

} // namespace launcher_test
