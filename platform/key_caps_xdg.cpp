/*
 * Turns XKB key names into the marks on their caps by asking libxkbcommon. A keymap and state come
 * from the X server when Qt runs on X11, otherwise from the environment; both routes end in
 * keyCapsOf, which translates key by key through markOf. A failure at any stage yields nullopt
 * rather than a partial list.
 */
#include "platform/key_caps.h"
#include "platform/key_caps_xkb.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <memory>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace platform {

namespace {

// A dead key shows its accent on the key cap; the keysym of the accent itself has no
// character.
QString deadKeyMark(xkb_keysym_t sym) {
    switch (sym) {
    case XKB_KEY_dead_acute:
        return QStringLiteral("´");
    case XKB_KEY_dead_grave:
        return QStringLiteral("`");
    case XKB_KEY_dead_circumflex:
        return QStringLiteral("^");
    case XKB_KEY_dead_diaeresis:
        return QStringLiteral("¨");
    case XKB_KEY_dead_tilde:
        return QStringLiteral("~");
    case XKB_KEY_dead_cedilla:
        return QStringLiteral("¸");
    case XKB_KEY_dead_caron:
        return QStringLiteral("ˇ");
    case XKB_KEY_dead_abovering:
        return QStringLiteral("°");
    default:
        return {};
    }
}

// The key's symbol without modifiers, as printed on it.
QString markOf(xkb_state* state, const char* keyName) {
    xkb_keymap* keymap = xkb_state_get_keymap(state);
    const xkb_keycode_t key = xkb_keymap_key_by_name(keymap, keyName);
    if (key == XKB_KEYCODE_INVALID)
        return {};
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state, key);
    const xkb_keysym_t* syms = nullptr;
    // Level 0 is the unshifted one. Requiring exactly one keysym rejects both a key without a
    // symbol and one that sends several, so syms[0] below is valid.
    if (layout == XKB_LAYOUT_INVALID ||
        xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &syms) != 1)
        return {};
    // Must come before the conversion to a character, which would give 0 for a dead key and lose
    // its mark.
    if (const QString dead = deadKeyMark(syms[0]); !dead.isEmpty())
        return dead;
    const char32_t character = xkb_keysym_to_utf32(syms[0]);
    // 0 means the keysym has no character; the range also drops control characters and the space,
    // and 0x7f is delete.
    if (character <= 0x20 || character == 0x7f)
        return {};
    const QString mark = QString::fromUcs4(&character, 1);
    // A letter is printed in capitals on the key; ß has no capital of its own there.
    const QString upper = mark.toUpper();
    // "ö" becomes "Ö", but "ß" becomes "SS" with size 2, so the original mark is kept.
    return upper.size() == 1 ? upper : mark;
}

struct Free {
    // Each overload drops one reference; unique_ptr picks it by pointer type and never calls it
    // for null.
    void operator()(xkb_context* p) const { xkb_context_unref(p); }
    void operator()(xkb_keymap* p) const { xkb_keymap_unref(p); }
    void operator()(xkb_state* p) const { xkb_state_unref(p); }
};

} // namespace

std::optional<QStringList> keyCapsOf(xkb_state* state, const QStringList& keyNames) {
    QStringList caps;
    for (const QString& name : keyNames) {
        const QString cap = markOf(state, name.toLatin1().constData());
        // One unreadable key discards the whole list, so a returned list matches `keyNames` in
        // length and order.
        if (cap.isEmpty())
            return std::nullopt;
        caps.append(cap);
    }
    return caps;
}

namespace {

std::optional<QStringList> fromX11(xcb_connection_t* connection, const QStringList& keyNames) {
    // The XKB extension has to be set up on the connection before the device and keymap requests
    // below.
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return std::nullopt;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device == -1)
        return std::nullopt;
    const std::unique_ptr<xkb_context, Free> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return std::nullopt;
    const std::unique_ptr<xkb_keymap, Free> keymap(xkb_x11_keymap_new_from_device(
        context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return std::nullopt;
    // This state carries the server's current layout group, so with several layouts configured the
    // active one is read.
    const std::unique_ptr<xkb_state, Free> state(
        xkb_x11_state_new_from_device(keymap.get(), connection, device));
    return state ? keyCapsOf(state.get(), keyNames) : std::nullopt;
}

// The layout that XKB_DEFAULT_LAYOUT (and its siblings) names, as Wayland compositors such as
// sway and kwin take it.
std::optional<QStringList> fromEnvironment(const QStringList& keyNames) {
    // Without this check libxkbcommon would compile its built-in default layout, and its caps
    // would be reported as the user's.
    if (qEnvironmentVariableIsEmpty("XKB_DEFAULT_LAYOUT"))
        return std::nullopt;
    const std::unique_ptr<xkb_context, Free> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return std::nullopt;
    const std::unique_ptr<xkb_keymap, Free> keymap(
        xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return std::nullopt;
    const std::unique_ptr<xkb_state, Free> state(xkb_state_new(keymap.get()));
    return state ? keyCapsOf(state.get(), keyNames) : std::nullopt;
}

} // namespace

std::optional<QStringList> keyCapsOfLayout(const QStringList& keyNames) {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // On X11 the server's answer is final: if it fails, the environment isn't tried. Without an
    // application object, `x11` is null and the environment is used.
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
        return fromX11(connection, keyNames);
    return fromEnvironment(keyNames);
}

} // namespace platform
