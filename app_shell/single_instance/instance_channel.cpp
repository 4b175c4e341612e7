#include "app_shell/single_instance/instance_channel.h"

#include "main_window/messages/printed_line.h"
#include "platform/system_info.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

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

constexpr int connectMs = 1000;
// A caller that has not said all within this is let go, so idle callers cannot use up the
// launcher's descriptors.
constexpr int silentMs = 3000;
// With no descriptor left, the next try comes after this, instead of at once and forever.
constexpr int exhaustedMs = 500;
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

// A folder only we can change: ours, no link, nobody else may write in it.
bool privateFolder(const QByteArray& path) {
    struct stat info = {};
    return path.startsWith('/') && lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder for the channel without a runtime folder: made private in the temporary folder
// under the user's number, and used only when it is ours and private.
QByteArray temporaryFolder(QString& problem) {
    const QByteArray folder =
        QFile::encodeName(QDir::tempPath() + "/derlastor-" + QString::number(geteuid()));
    if (mkdir(folder.constData(), S_IRWXU) == 0 || privateFolder(folder))
        return folder;
    struct stat info = {};
    if (lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == geteuid() && chmod(folder.constData(), S_IRWXU) == 0 &&
        privateFolder(folder))
        return folder;
    problem = QStringLiteral("An der Stelle des Ordners „%1“ für die Verbindung zu einem schon "
                             "laufenden Der Lastor steht etwas, das nicht Ihnen allein gehört. "
                             "Der Lastor nimmt es nicht in Gebrauch.")
                  .arg(QFile::decodeName(folder));
    return {};
}

// Empty when there is no safe place, or the name would not fit a socket's address (little
// more than 100 bytes): then there is no channel, and `problem` may say why.
QByteArray channelPath(QString* problem = nullptr) {
    const QString dataFolder = platform::applicationDataFolder();
    const QByteArray key =
        "derlastor-" +
        QCryptographicHash::hash(dataFolder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    QByteArray folder = QFile::encodeName(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    QString told;
    if (!privateFolder(folder))
        folder = temporaryFolder(told);
    if (folder.isEmpty() && privateFolder(QFile::encodeName(dataFolder)))
        folder = QFile::encodeName(dataFolder);
    if (problem)
        *problem = told;
    const QByteArray path = folder + '/' + key;
    return !folder.isEmpty() && path.size() < qsizetype(sizeof(sockaddr_un::sun_path))
               ? path
               : QByteArray();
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

// The base64 form of a message at its limit, with its word and line end.
constexpr qsizetype requestLimit =
    qsizetype(sizeof "message ") + (InstanceChannel::messageLimit + 2) / 3 * 4 + 1;

// One request from a later start, read as it comes in: a slow or silent one holds up no other.
class Connection : public QObject {
public:
    Connection(Descriptor socket, std::function<bool(const QByteArray&)> answer, QObject* parent)
        : QObject(parent), socket_(std::move(socket)), answer_(std::move(answer)),
          notifier_(socket_.get(), QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { read(); });
        QTimer::singleShot(silentMs, this, [this] { end(); });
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
            if (newline < 0 && received_.size() < requestLimit)
                continue;
            // Longer than any message of ours: what came is taken as one cut short.
            const QByteArray request =
                newline >= 0 ? received_.left(newline + 1) : received_.left(requestLimit) + '\n';
            if (answer_(request))
                send(socket_.get(), taken.constData(), size_t(taken.size()), sendFlags);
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

// The listening socket, and its name, removed at the end while it is still this socket. It
// lives on a thread of its own, so a window busy for a while still answers.
class InstanceChannel::Listener : public QObject {
public:
    Listener(Descriptor socket, QByteArray path, const struct stat& info,
             std::function<bool(const QByteArray&)> answer)
        : socket_(std::move(socket)), path_(std::move(path)), device_(info.st_dev),
          inode_(info.st_ino), answer_(std::move(answer)) {}
    ~Listener() override {
        struct stat info = {};
        if (lstat(path_.constData(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_)
            unlink(path_.constData());
    }

    // On the listener's thread.
    void serve() {
        notifier_ = new QSocketNotifier(socket_.get(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &Listener::accept);
        accept();
    }

private:
    void accept() {
        // Until none is waiting. Out of descriptors, the waiting caller stays readable: the
        // next try comes a little later, once silent callers have been let go.
        for (;;) {
            Descriptor socket = acceptFrom(socket_.get());
            if (!socket) {
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    notifier_->setEnabled(false);
                    QTimer::singleShot(exhaustedMs, this, [this] {
                        notifier_->setEnabled(true);
                        accept();
                    });
                }
                return;
            }
            new Connection(std::move(socket), answer_, this);
        }
    }

    Descriptor socket_;
    QByteArray path_;
    dev_t device_;
    ino_t inode_;
    std::function<bool(const QByteArray&)> answer_;
    QSocketNotifier* notifier_ = nullptr;
};

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() {
    if (thread_) {
        thread_->quit();
        thread_->wait();
    } else {
        delete listener_;
    }
}

QString InstanceChannel::shortened(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= messageLimit)
        return text;
    bytes.truncate(messageLimit);
    // Not in the middle of a character.
    while (!bytes.isEmpty() && (uchar(bytes.back()) & 0xc0) == 0x80)
        bytes.chop(1);
    if (!bytes.isEmpty() && uchar(bytes.back()) >= 0xc0)
        bytes.chop(1);
    return QString::fromUtf8(bytes) +
           QStringLiteral("\n\n[Die Meldung ist länger und wurde hier gekürzt.]");
}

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
    return handOver(messageRequest + shortened(text).toUtf8().toBase64() + '\n', answerMs);
}

bool InstanceChannel::claim() {
    constexpr int answerMs = 5000;
    QString problem;
    channelPath(&problem);
    if (!problem.isEmpty())
        main_window::printLine(problem);
    if (bringToFront(answerMs))
        return false;
    if (!listen())
        return !bringToFront(answerMs);
    // Answered from now on, however long the window takes to come up or is busy later.
    thread_ = new QThread(this);
    listener_->moveToThread(thread_);
    connect(thread_, &QThread::finished, listener_, &QObject::deleteLater);
    thread_->start();
    QMetaObject::invokeMethod(listener_, &Listener::serve, Qt::QueuedConnection);
    return true;
}

void InstanceChannel::serve() {
    QList<QByteArray> waiting;
    {
        const std::lock_guard lock(mutex_);
        serving_ = true;
        waiting.swap(waiting_);
    }
    for (const QByteArray& request : waiting)
        deliver(request);
}

void InstanceChannel::windowGone() {
    windowGone_ = true;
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
    listener_ = new Listener(std::move(socket), path, info,
                             [this](const QByteArray& request) { return answer(request); });
    return true;
}

// The text of a message request, shortened; empty when it is no base64 of a text.
QString InstanceChannel::messageText(const QByteArray& request) {
    const auto decoded = QByteArray::fromBase64Encoding(
        request.mid(messageRequest.size()).chopped(1), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    return shortened(QString::fromUtf8(*decoded));
}

// On the listener's thread: the signals reach the window through its event loop. Until the
// window is ready for them, requests wait here.
bool InstanceChannel::answer(const QByteArray& request) {
    const bool front = request == frontRequest ||
                       (request.startsWith(frontWithTokenRequest) &&
                        isActivationToken(request.mid(frontWithTokenRequest.size()).chopped(1)));
    if (!front && !request.startsWith(messageRequest))
        return false;
    // The control script only ever sends a text; anything else would make an empty box.
    if (!front && messageText(request).isEmpty()) {
        main_window::printLine(QStringLiteral("Eine Meldung an das Fenster war nicht lesbar und "
                                              "wurde verworfen."));
        return false;
    }
    {
        const std::lock_guard lock(mutex_);
        if (!serving_) {
            waiting_.append(request);
            return true;
        }
    }
    deliver(request);
    return true;
}

void InstanceChannel::deliver(const QByteArray& request) {
    if (request == frontRequest) {
        emit frontRequested({});
        return;
    }
    if (request.startsWith(frontWithTokenRequest)) {
        emit frontRequested(request.mid(frontWithTokenRequest.size()).chopped(1));
        return;
    }
    const QString text = messageText(request);
    // No box outlives the window.
    if (windowGone_)
        main_window::printLine(text);
    else
        emit messageRequested(text);
}
