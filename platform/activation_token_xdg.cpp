#include "platform/activation_token.h"

#include <QGuiApplication>
#include <QString>
#include <QWindow>

#include <cstddef>

#include <dlfcn.h>

namespace platform {

namespace {

using SetToken = void (*)(void*, const QString&);

// Qt's Wayland window takes a token for its next activation through a member it does not
// publish, in a library its platform plugin loaded without making its names global. Looked
// up at run time, so a Qt without it only loses the focus hand-over.
SetToken tokenSetter() {
    void* library = dlopen("libQt6WaylandClient.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return library ? reinterpret_cast<SetToken>(dlsym(
                         library,
                         "_ZN15QtWaylandClient14QWaylandWindow21setXdgActivationTokenERK7QString"))
                   : nullptr;
}

} // namespace

// The platform window's object starts where its most derived object does (the Wayland window
// derives from its interface first), which the C++ ABI keeps in front of its virtual table.
bool giveActivationToken(QWindow* window, const QByteArray& token) {
    if (!window || token.isEmpty() ||
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    static const SetToken setToken = tokenSetter();
    void* platformWindow = window->handle();
    if (!setToken || !platformWindow)
        return false;
    const auto* vtable = *static_cast<const std::ptrdiff_t* const*>(platformWindow);
    setToken(static_cast<char*>(platformWindow) + vtable[-2], QString::fromLatin1(token));
    return true;
}

} // namespace platform
