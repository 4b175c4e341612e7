#include "platform/small_file.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<QByteArray> readSmallFile(const QString& path, qsizetype limit, Links links) {
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer. What is checked is
    // what was opened, so nothing swapped in after a look at the name gets through.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> text;
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        text.emplace(limit, Qt::Uninitialized);
        qsizetype got = 0;
        while (got < limit) {
            const ssize_t n = ::read(fd, text->data() + got, size_t(limit - got));
            if (n > 0) {
                got += n;
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                got = -1;
                break;
            }
        }
        if (got < 0)
            text.reset();
        else
            text->truncate(got);
    }
    ::close(fd);
    return text;
}

} // namespace platform
