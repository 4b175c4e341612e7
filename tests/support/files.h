#pragma once

#include <QByteArray>
#include <QString>

namespace test_support {

// Writes `text` to `path` (creating folders), for small scripts and fixtures.
void writeFile(const QString& path, const QByteArray& text);
QByteArray readFile(const QString& path);

} // namespace test_support
