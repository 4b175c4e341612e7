#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace bench {

// True once all of `content` is in the file; a benchmark that cannot set up says so and stops.
inline bool writeFile(const QString& path, const QByteArray& content, bool append = false) {
    QFile file(path);
    return file.open(append ? QIODevice::Append : QIODevice::WriteOnly) &&
           file.write(content) == content.size();
}

} // namespace bench
