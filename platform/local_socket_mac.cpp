#include "platform/local_socket_system.h"

#include <fcntl.h>
#include <sys/socket.h>

namespace platform::system_socket {

namespace {

// The system cannot say so when the socket is made: it is said right after.
Descriptor prepared(int fd) {
    Descriptor socket(fd);
    const int on = 1;
    if (socket && (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 ||
                   fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0 ||
                   setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on) != 0))
        return Descriptor();
    return socket;
}

} // namespace

Descriptor made() {
    return prepared(socket(AF_UNIX, SOCK_STREAM, 0));
}

Descriptor accepted(int listener) {
    return prepared(accept(listener, nullptr, nullptr));
}

int sendFlags() {
    // The socket itself is told: SO_NOSIGPIPE.
    return 0;
}

} // namespace platform::system_socket
