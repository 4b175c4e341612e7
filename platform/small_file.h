#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// How a small file may be reached: only as itself, or through a link in its place.
enum class Links { Refuse, Follow };

// The first `limit` bytes (at most) of the plain file at `path` that this user owns, read
// without ever waiting on something other than the disk: a FIFO, a device or a folder in its
// place, a link where links are refused, or a file of another user count as no file. The
// open never blocks and the read never sleeps on a writer.
std::optional<QByteArray> readSmallFile(const QString& path, qsizetype limit,
                                        Links links = Links::Refuse);

} // namespace platform
