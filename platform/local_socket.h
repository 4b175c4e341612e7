#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

#include <utility>

#include <sys/types.h>

namespace platform {

// An open descriptor, closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// Local stream sockets, each non-blocking and closed in every program the launcher starts; a
// peer that has gone away is an error, never a SIGPIPE.

// Whether `path` fits a local socket's address (little more than 100 bytes).
bool fitsSocketAddress(const QByteArray& path);

// A folder only we can change: ours, no link, nobody else may write in it.
bool privateFolder(const QByteArray& path);

// `path` made a folder for this user alone, or, where one of ours stands, made private again.
// False when anything else stands there.
bool madePrivateFolder(const QByteArray& path);

// A socket of ours at `path`; never someone else's, never a file or a link carrying the name.
bool ownSocketAt(const QByteArray& path);

// Connected within `timeoutMs`, or empty with `failure` saying why (ECONNREFUSED: nobody
// listens there).
Descriptor connectTo(const QByteArray& path, int timeoutMs, int& failure);

enum class Awaited { Readable, Writable };

// True once the socket became so (or had an error, which the next call reports) before the
// deadline.
bool waitFor(int fd, Awaited awaited, const QDeadlineTimer& deadline);

bool sendAll(int fd, const QByteArray& data, const QDeadlineTimer& deadline);

// What has come, at most `size` bytes: their number; 0 once the peer has ended or on an
// error; -1 when nothing has come yet.
qsizetype receiveSome(int fd, char* buffer, qsizetype size);

// A socket listening under a name, which goes with it while it still is this socket.
class ListeningSocket {
public:
    // Placed at `path`, which must be free: a socket of ours nobody listens on any more is
    // taken for left over and removed; anything else there leaves the socket empty. It is
    // made where only we can reach it, so it is never open to others, and put in place without
    // replacing what may have come meanwhile.
    explicit ListeningSocket(const QByteArray& path);
    ListeningSocket(ListeningSocket&& other) noexcept = default;
    ListeningSocket& operator=(ListeningSocket&&) = delete;
    ~ListeningSocket();

    int get() const { return socket_.get(); }
    explicit operator bool() const { return bool(socket_); }

    // The next caller waiting, or empty when none is. `exhausted`: one waits, but no
    // descriptor is left for it.
    Descriptor accept(bool& exhausted) const;

private:
    Descriptor socket_;
    QByteArray path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace platform
