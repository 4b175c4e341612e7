/*
 * Sets close-on-exec and non-blocking in the call that creates the descriptor, leaving no moment
 * in which a started program could inherit it.
 */
#include "platform/local_socket_system.h"

#include <sys/socket.h>

namespace platform::system_socket {

Descriptor made() {
    return Descriptor(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

Descriptor accepted(int listener) {
    return Descriptor(accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
}

int sendFlags() {
    return MSG_NOSIGNAL;
}

} // namespace platform::system_socket
