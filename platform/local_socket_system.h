#pragma once

#include "platform/local_socket.h"

// What local_socket.cpp asks of the system's own half (local_socket_xdg.cpp,
// local_socket_mac.cpp): the systems differ in how a socket is made non-blocking, closed on
// exec and kept from raising SIGPIPE.
namespace platform::system_socket {

// A new local stream socket, or empty with errno set.
Descriptor made();

// One try at the next caller waiting on `listener`, or empty with errno set.
Descriptor accepted(int listener);

// The flags each send goes with.
int sendFlags();

} // namespace platform::system_socket
