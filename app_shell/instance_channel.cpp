#include "app_shell/instance_channel.h"

#include "platform/system_info.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr qsizetype requestLimit = 1 << 20;
constexpr int connectMs = 1000;
const QByteArray frontRequest = "front\n";
// Followed by the activation token the later start was given.
const QByteArray frontWithTokenRequest = "front ";
constexpr qsizetype tokenLimit = 256;
const QByteArray messageRequest = "message ";
const QByteArray taken = "ok\n";

// The socket is made in a folder of its own beside its place (under a name shorter than its
// own), then put in place.
const QByteArray asideTemplate = "/.derlastor-XXXXXX";
const QByteArray boundName = "/s";

#ifdef MSG_NOSIGNAL
constexpr int sendFlags = MSG_NOSIGNAL;
#else
constexpr int sendFlags = 0; // the socket itself is told: SO_NOSIGPIPE
#endif

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// Non-blocking, closed in every program the launcher starts, and a peer that has gone away
// is an error, not a SIGPIPE. Where the system cannot say so when the socket is made, it is
// said right after.
Descriptor prepared(int fd) {
    Descriptor socket(fd);
#ifndef SOCK_CLOEXEC
    if (socket && (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 ||
                   fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0))
        return Descriptor();
#endif
#ifdef SO_NOSIGPIPE
    const int on = 1;
    if (socket && setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on) != 0)
        return Descriptor();
#endif
    return socket;
}

Descriptor newSocket() {
#ifdef SOCK_CLOEXEC
    return prepared(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
#else
    return prepared(socket(AF_UNIX, SOCK_STREAM, 0));
#endif
}

Descriptor acceptFrom(int listener) {
    int fd = -1;
    do {
#ifdef SOCK_CLOEXEC
        fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
#else
        fd = accept(listener, nullptr, nullptr);
#endif
    } while (fd < 0 && errno == EINTR);
    return prepared(fd);
}

// True once `events` (or an error, which the next call reports) came before the deadline.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = poll(&entry, 1, int(deadline.remainingTime()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool ownFolder(const QString& path) {
    const QFileInfo info(path);
    return QDir::isAbsolutePath(path) && info.isDir() && info.ownerId() == geteuid();
}

// Empty when the name would not fit a socket's address (little more than 100 bytes): then
// there is no channel.
QByteArray channelPath() {
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(platform::applicationDataFolder().toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QByteArray path =
        QFile::encodeName(ownFolder(runtime) ? runtime + "/derlastor-" + key
                                             : QDir::tempPath() + "/derlastor-" +
                                                   QString::number(geteuid()) + '-' + key);
    return path.size() < qsizetype(sizeof(sockaddr_un::sun_path)) ? path : QByteArray();
}

sockaddr_un addressOf(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

// Only our own socket is talked to or, left behind, removed; never someone else's, never a
// file or a link that happens to carry the name.
bool ours(const struct stat& info) {
    return S_ISSOCK(info.st_mode) && info.st_uid == geteuid();
}

// Connected, or empty with `failure` saying why (ECONNREFUSED: nobody listens there).
Descriptor connectTo(const QByteArray& path, int& failure) {
    Descriptor socket = newSocket();
    failure = errno;
    if (!socket)
        return socket;
    const sockaddr_un address = addressOf(path);
    if (connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return socket;
    failure = errno;
    if (failure != EINPROGRESS && failure != EINTR)
        return Descriptor();
    if (!waitFor(socket.get(), POLLOUT, QDeadlineTimer(connectMs))) {
        failure = ETIMEDOUT;
        return Descriptor();
    }
    socklen_t size = sizeof failure;
    if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0)
        return Descriptor();
    return socket;
}

bool sendAll(int fd, const QByteArray& data, const QDeadlineTimer& deadline) {
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(fd, data.constData() + sent, size_t(data.size() - sent), sendFlags);
        if (n >= 0)
            sent += n;
        else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else if (errno != EINTR)
            return false;
    }
    return true;
}

bool handOver(const QByteArray& request, int answerMs) {
    const QByteArray path = channelPath();
    struct stat info = {};
    if (path.isEmpty() || lstat(path.constData(), &info) != 0 || !ours(info))
        return false;
    int failure = 0;
    const Descriptor socket = connectTo(path, failure);
    if (!socket || !sendAll(socket.get(), request, QDeadlineTimer(connectMs)))
        return false;
    const QDeadlineTimer deadline(answerMs);
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < taken.size()) {
        char buffer[16];
        const ssize_t n = recv(socket.get(), buffer, sizeof buffer, 0);
        if (n > 0)
            answer.append(buffer, n);
        else if (n == 0)
            return false;
        else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(socket.get(), POLLIN, deadline))
                return false;
        } else if (errno != EINTR)
            return false;
    }
    return answer.startsWith(taken);
}

// One request from a later start, read as it comes in: a slow or silent one holds up no other.
class Connection : public QObject {
public:
    Connection(Descriptor socket, std::function<bool(const QByteArray&)> answer, QObject* parent)
        : QObject(parent), socket_(std::move(socket)), answer_(std::move(answer)),
          notifier_(socket_.get(), QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { read(); });
    }

private:
    void read() {
        for (;;) {
            char buffer[16384];
            const ssize_t n = recv(socket_.get(), buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n <= 0)
                return end();
            received_.append(buffer, n);
            const qsizetype newline = received_.indexOf('\n', received_.size() - n);
            if (newline >= 0) {
                if (answer_(received_.left(newline + 1)))
                    send(socket_.get(), taken.constData(), size_t(taken.size()), sendFlags);
                return end();
            }
            if (received_.size() > requestLimit)
                return end();
        }
    }

    // Deleted later: this may run inside the notifier's own signal.
    void end() {
        notifier_.setEnabled(false);
        deleteLater();
    }

    Descriptor socket_;
    std::function<bool(const QByteArray&)> answer_;
    QByteArray received_;
    QSocketNotifier notifier_;
};

} // namespace

// The listening socket, and its name, removed at the end while it is still this socket.
struct InstanceChannel::Listener {
    Listener(Descriptor socket, QByteArray path, const struct stat& info)
        : socket(std::move(socket)), path(std::move(path)), device(info.st_dev), inode(info.st_ino),
          notifier(this->socket.get(), QSocketNotifier::Read) {}
    ~Listener() {
        struct stat info = {};
        if (lstat(path.constData(), &info) == 0 && info.st_dev == device && info.st_ino == inode)
            unlink(path.constData());
    }

    Descriptor socket;
    QByteArray path;
    dev_t device;
    ino_t inode;
    QSocketNotifier notifier;
};

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::bringToFront(int answerMs) {
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (isActivationToken(token))
        return handOver(frontWithTokenRequest + token + '\n', answerMs);
    return handOver(frontRequest, answerMs);
}

bool InstanceChannel::isActivationToken(const QByteArray& token) {
    // Printable, without blanks: it ends up in the environment and goes to the compositor.
    return !token.isEmpty() && token.size() <= tokenLimit &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

bool InstanceChannel::showMessage(const QString& text, int answerMs) {
    return handOver(messageRequest + text.toUtf8().toBase64() + '\n', answerMs);
}

bool InstanceChannel::claim() {
    constexpr int answerMs = 5000;
    if (bringToFront(answerMs))
        return false;
    return listen() || !bringToFront(answerMs);
}

bool InstanceChannel::listen() {
    const QByteArray path = channelPath();
    if (path.isEmpty())
        return false;
    struct stat found = {};
    if (lstat(path.constData(), &found) == 0) {
        if (!ours(found))
            return false;
        // A launcher that has just started holds it; otherwise it is what is left of one that
        // ended without cleaning up.
        int failure = 0;
        if (connectTo(path, failure) || failure != ECONNREFUSED)
            return false;
        unlink(path.constData());
    }
    // Made where only we can reach it, so it is never open to others, and put in place
    // without replacing what may have come meanwhile (where the system cannot link a
    // socket, by renaming).
    QByteArray aside = path.left(path.lastIndexOf('/')) + asideTemplate;
    if (!mkdtemp(aside.data()))
        return false;
    const QByteArray made = aside + boundName;
    const sockaddr_un address = addressOf(made);
    Descriptor socket = newSocket();
    struct stat info = {};
    const bool placed =
        socket &&
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        chmod(made.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(socket.get(), SOMAXCONN) == 0 &&
        lstat(made.constData(), &info) == 0 &&
        (link(made.constData(), path.constData()) == 0 ||
         (errno != EEXIST && rename(made.constData(), path.constData()) == 0));
    unlink(made.constData());
    rmdir(aside.constData());
    if (!placed)
        return false;
    listener_ = std::make_unique<Listener>(std::move(socket), path, info);
    connect(&listener_->notifier, &QSocketNotifier::activated, this, &InstanceChannel::accept);
    return true;
}

void InstanceChannel::accept() {
    // Until none is waiting; a failure is tried again when the socket next wakes us.
    while (Descriptor socket = acceptFrom(listener_->socket.get()))
        new Connection(
            std::move(socket), [this](const QByteArray& request) { return answer(request); }, this);
}

bool InstanceChannel::answer(const QByteArray& request) {
    if (request == frontRequest)
        emit frontRequested({});
    else if (request.startsWith(frontWithTokenRequest) &&
             isActivationToken(request.mid(frontWithTokenRequest.size()).chopped(1)))
        emit frontRequested(request.mid(frontWithTokenRequest.size()).chopped(1));
    else if (request.startsWith(messageRequest))
        emit messageRequested(QString::fromUtf8(
            QByteArray::fromBase64(request.mid(messageRequest.size()).chopped(1))));
    else
        return false;
    return true;
}
