// net_wm_ping WINDOW: pings the X window WINDOW with _NET_WM_PING, as a window manager does to
// tell a window that does not respond, one ping after the other with a millisecond between.
// Each line read on standard input prints the longest round trip since the line before, in
// microseconds; a ping still unanswered counts with its age. Ends at the end of input, or with
// status 2 once the window is gone.

#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static int64_t now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return value;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: net_wm_ping WINDOW\n");
        return 64;
    }
    const xcb_window_t window = (xcb_window_t)strtoul(argv[1], NULL, 0);
    int screen_number = 0;
    xcb_connection_t* c = xcb_connect(NULL, &screen_number);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "net_wm_ping: no X display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen_number; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(c, "_NET_WM_PING");
    // The answer goes to the root window: Qt's to whoever listens for its own changes, other
    // toolkits' to whoever listens for its children's.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);

    uint32_t stamp = 0;
    int64_t sent = 0;
    int64_t next = now_us();
    int waiting = 0;
    int64_t longest = 0;
    char line[256];
    for (;;) {
        const int64_t t = now_us();
        if (!waiting && t >= next) {
            xcb_client_message_event_t event;
            memset(&event, 0, sizeof event);
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = protocols;
            event.data.data32[0] = ping;
            event.data.data32[1] = ++stamp;
            event.data.data32[2] = window;
            xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, (const char*)&event);
            xcb_flush(c);
            sent = now_us();
            waiting = 1;
        }
        if (waiting && now_us() - sent > longest)
            longest = now_us() - sent;
        struct pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {0, POLLIN, 0}};
        const int timeout = waiting ? 1 : (int)((next - now_us()) / 1000) + 1;
        poll(fds, 2, timeout);
        xcb_generic_event_t* e;
        while ((e = xcb_poll_for_event(c))) {
            const uint8_t type = e->response_type & 0x7f;
            if (type == 0 && ((xcb_generic_error_t*)e)->error_code == XCB_WINDOW) {
                free(e);
                return 2;
            }
            if (type == XCB_CLIENT_MESSAGE) {
                const xcb_client_message_event_t* m = (const xcb_client_message_event_t*)e;
                if (waiting && m->data.data32[0] == ping && m->data.data32[1] == stamp &&
                    m->data.data32[2] == window) {
                    const int64_t trip = now_us() - sent;
                    if (trip > longest)
                        longest = trip;
                    waiting = 0;
                    next = now_us() + 1000;
                }
            }
            free(e);
        }
        if (xcb_connection_has_error(c))
            return 1;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            if (!fgets(line, sizeof line, stdin))
                return 0;
            if (waiting && now_us() - sent > longest)
                longest = now_us() - sent;
            printf("%lld\n", (long long)longest);
            fflush(stdout);
            longest = 0;
        }
    }
}
