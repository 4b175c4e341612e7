/*
 * Reads and writes whole files without reporting errors: a failed write returns silently, and a
 * failed read looks like an empty file.
 */
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace test_support {

void writeFile(const QString& path, const QByteArray& text) {
    // Opening a file does not create its folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(text);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace test_support
