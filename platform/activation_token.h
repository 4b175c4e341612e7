#pragma once

#include <QByteArray>

class QWindow;

namespace platform {

// Hands `window` the token that lets its next activation take the focus (xdg-activation on
// Wayland), without the process environment, which Qt would otherwise read it from. False
// where the platform takes none this way.
bool giveActivationToken(QWindow* window, const QByteArray& token);

} // namespace platform
