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

// Writes `text` to `path` (creating folders), for small scripts and fixtures.
void writeFile(const QString& path, const QByteArray& text);
QByteArray readFile(const QString& path);

} // namespace test_support
