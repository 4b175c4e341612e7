#include "platform/activation_token.h"

namespace platform {

// macOS brings a window to the front without a token.
bool giveActivationToken(QWindow*, const QByteArray&) {
    return false;
}

} // namespace platform
