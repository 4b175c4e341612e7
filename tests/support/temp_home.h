#pragma once

#include <QString>

namespace test_support {

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME at a fresh temporary folder
// for the rest of the process; the folder is removed at exit. Call before Qt starts.
void isolateHome();

QString homePath();

// Folders the build passes to the tests.
QString buildDir();
QString sourceDir();

} // namespace test_support
