/*
 * Connects, sends and receives over local stream sockets under deadlines, and publishes a
 * listening socket at a path. The sockets are non-blocking, so a call that would block falls back
 * to waitFor, which polls against the deadline. A ListeningSocket first lets freed clear a dead
 * socket from the path by trying connectTo on it, then builds the new one in a temporary folder
 * and moves it into place. Paths must pass fitsSocketAddress before they reach addressOf, which
 * checks no length.
 */
#include "platform/local_socket.h"

#include "platform/local_socket_system.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// The socket is made in a folder of its own beside its place (under a name shorter than its
// own), then put in place.
const QByteArray asideTemplate = "/.derlastor-XXXXXX";
const QByteArray boundName = "/s";

// The path must fit: memcpy takes its full length. The zeroed struct supplies the terminating
// null.
sockaddr_un addressOf(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

bool ours(const struct stat& info) {
    return S_ISSOCK(info.st_mode) && info.st_uid == geteuid();
}

// A launcher that has just started holds it; otherwise it is what is left of one that ended
// without cleaning up.
bool freed(const QByteArray& path) {
    struct stat found = {};
    if (lstat(path.constData(), &found) != 0)
        return true;
    if (!ours(found))
        return false;
    constexpr int answerMs = 1000;
    int failure = 0;
    // Only a refused connection shows that nobody listens. A connection, a timeout or any other
    // error leaves the name in place.
    if (connectTo(path, answerMs, failure) || failure != ECONNREFUSED)
        return false;
    unlink(path.constData());
    return true;
}

} // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        // Leaves -1 in `other`, so its destructor does not close the descriptor now held here.
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool fitsSocketAddress(const QByteArray& path) {
    // Strictly less, to keep a byte for the terminating null: with a 108-byte sun_path the longest
    // path is 107 bytes.
    return path.size() < qsizetype(sizeof(sockaddr_un::sun_path));
}

bool privateFolder(const QByteArray& path) {
    struct stat info = {};
    return path.startsWith('/') && lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool madePrivateFolder(const QByteArray& path) {
    if (mkdir(path.constData(), S_IRWXU) == 0 || privateFolder(path))
        return true;
    // chmod follows links, so lstat first makes sure this is a real folder of ours; privateFolder
    // then looks again at the result.
    struct stat info = {};
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && chmod(path.constData(), S_IRWXU) == 0 && privateFolder(path);
}

bool ownSocketAt(const QByteArray& path) {
    struct stat info = {};
    return lstat(path.constData(), &info) == 0 && ours(info);
}

Descriptor connectTo(const QByteArray& path, int timeoutMs, int& failure) {
    Descriptor socket = system_socket::made();
    failure = errno;
    if (!socket)
        return socket;
    const sockaddr_un address = addressOf(path);
    if (connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return socket;
    failure = errno;
    // The attempt goes on in the background after these two; its outcome is read from SO_ERROR
    // once the socket turns writable.
    if (failure != EINPROGRESS && failure != EINTR)
        return Descriptor();
    if (!waitFor(socket.get(), Awaited::Writable, QDeadlineTimer(timeoutMs))) {
        failure = ETIMEDOUT;
        return Descriptor();
    }
    socklen_t size = sizeof failure;
    if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0)
        return Descriptor();
    return socket;
}

bool waitFor(int fd, Awaited awaited, const QDeadlineTimer& deadline) {
    pollfd entry{fd, short(awaited == Awaited::Readable ? POLLIN : POLLOUT), 0};
    for (;;) {
        // The remaining time is worked out anew each round, so interruptions do not stretch the
        // wait. A deadline that never expires gives -1, which poll takes as no limit.
        const int ready = poll(&entry, 1, int(deadline.remainingTime()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool sendAll(int fd, const QByteArray& data, const QDeadlineTimer& deadline) {
    qsizetype sent = 0;
    while (sent < data.size()) {
        // send may take only a part: if 4 of 10 bytes go out, the next round sends 6 from offset
        // 4. The deadline counts only while the socket's buffer is full.
        const ssize_t n = send(fd, data.constData() + sent, size_t(data.size() - sent),
                               system_socket::sendFlags());
        if (n >= 0)
            sent += n;
        else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(fd, Awaited::Writable, deadline))
                return false;
        } else if (errno != EINTR)
            return false;
    }
    return true;
}

qsizetype receiveSome(int fd, char* buffer, qsizetype size) {
    for (;;) {
        const ssize_t n = recv(fd, buffer, size_t(size), 0);
        if (n >= 0)
            return n;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return -1;
        if (errno != EINTR)
            return 0;
    }
}

ListeningSocket::ListeningSocket(const QByteArray& path) : path_(path) {
    if (!freed(path))
        return;
    // Where the system cannot link a socket, it is put in place by renaming.
    QByteArray aside = path.left(path.lastIndexOf('/')) + asideTemplate;
    if (!mkdtemp(aside.data()))
        return;
    const QByteArray made = aside + boundName;
    const sockaddr_un address = addressOf(made);
    Descriptor socket = system_socket::made();
    struct stat info = {};
    // The order matters: permissions are set and listening has begun before the name appears, so
    // whoever finds it can connect. link fails with EEXIST if something took the path meanwhile;
    // rename would replace it, so it is tried only after other errors.
    const bool placed =
        socket &&
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        chmod(made.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(socket.get(), SOMAXCONN) == 0 &&
        lstat(made.constData(), &info) == 0 &&
        (link(made.constData(), path.constData()) == 0 ||
         (errno != EEXIST && rename(made.constData(), path.constData()) == 0));
    // After link this drops the second name; after rename nothing is left here. Either way the
    // folder is empty for rmdir.
    unlink(made.constData());
    rmdir(aside.constData());
    if (!placed)
        return;
    socket_ = std::move(socket);
    device_ = info.st_dev;
    inode_ = info.st_ino;
}

ListeningSocket::~ListeningSocket() {
    struct stat info = {};
    // The inode check spares a socket that has since taken the path; a moved-from object holds no
    // socket and removes nothing.
    if (socket_ && lstat(path_.constData(), &info) == 0 && info.st_dev == device_ &&
        info.st_ino == inode_)
        unlink(path_.constData());
}

Descriptor ListeningSocket::accept(bool& exhausted) const {
    Descriptor socket;
    do
        socket = system_socket::accepted(socket_.get());
    while (!socket && errno == EINTR);
    exhausted =
        !socket && (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM);
    return socket;
}

} // namespace platform
