#include "app/platform/X11KeyGrabber.h"

#include "app/platform/KeyCodeTable.h"

#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <utility>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace zv {

namespace {

// Caps Lock and Num Lock, in every combination, so the shortcut works whatever their state.
constexpr std::array<quint16, 4> kLockStates = {0, xmask::lock, xmask::numLock,
                                                xmask::lock | xmask::numLock};

} // namespace

std::unique_ptr<X11KeyGrabber> X11KeyGrabber::create(QObject* parent) {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui) {
        return nullptr;
    }
    auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) {
        return nullptr;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) {
        return nullptr;
    }
    return std::unique_ptr<X11KeyGrabber>(new X11KeyGrabber(connection, screen->root, parent));
}

X11KeyGrabber::X11KeyGrabber(xcb_connection_t* connection, quint32 root, QObject* parent)
    : KeyGrabber(parent), m_connection(connection), m_root(root),
      m_fenceWindow(xcb_generate_id(connection)), m_fenceType(XCB_ATOM_NONE),
      m_symbols(xcb_key_symbols_alloc(connection)) {
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_fenceWindow, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    static const char fenceName[] = "_ZELOVANTIS_KEY_FENCE";
    if (xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof fenceName - 1, fenceName), nullptr)) {
        m_fenceType = atom->atom;
        std::free(atom);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeyGrabber::~X11KeyGrabber() {
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    for (const Grab& grab : std::as_const(m_grabs)) {
        release(grab);
    }
    xcb_destroy_window(m_connection, m_fenceWindow);
    xcb_flush(m_connection);
    xcb_key_symbols_free(m_symbols);
}

std::optional<QString> X11KeyGrabber::grab(const Shortcut& shortcut) {
    const QString name = shortcutDisplayText(shortcut);
    const std::optional<quint32> keysym = keysymForKeyCode(shortcut.carbonKeyCode);
    const std::optional<quint16> modifiers = xModifiersForCarbon(shortcut.carbonModifiers);
    if (!keysym || !modifiers) {
        return QStringLiteral("%1 cannot be used as a global shortcut on this desktop.").arg(name);
    }
    Grab grab{shortcut, {}, *modifiers};
    if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, *keysym)) {
        for (xcb_keycode_t* code = codes; *code != XCB_NO_SYMBOL; ++code) {
            if (!grab.keycodes.contains(*code)) {
                grab.keycodes.append(*code);
            }
        }
        std::free(codes);
    }
    if (grab.keycodes.isEmpty()) {
        return QStringLiteral("%1 cannot be used as a global shortcut: this keyboard has no "
                              "such key.")
            .arg(name);
    }

    std::vector<xcb_void_cookie_t> cookies;
    for (quint8 keycode : std::as_const(grab.keycodes)) {
        for (quint16 lock : kLockStates) {
            // Owner events off: the key is reported on the root window even when one of our
            // own windows has the focus, so it works there too and never arrives as typing.
            cookies.push_back(xcb_grab_key_checked(
                m_connection, 0, m_root, static_cast<quint16>(grab.modifiers | lock), keycode,
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    bool taken = false;
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            taken = true;
            std::free(error);
        }
    }
    if (taken) {
        // Some combinations may have been granted; give them back so nothing half-works.
        release(grab);
        xcb_flush(m_connection);
        return QStringLiteral("%1 is already used by another program, so it cannot start "
                              "ZeloVantis. Record a different shortcut.")
            .arg(name);
    }
    m_grabs.append(grab);
    return std::nullopt;
}

void X11KeyGrabber::ungrab(const Shortcut& shortcut) {
    for (qsizetype i = 0; i < m_grabs.size(); ++i) {
        if (m_grabs[i].shortcut == shortcut) {
            release(m_grabs[i]);
            xcb_flush(m_connection);
            m_grabs.removeAt(i);
            return;
        }
    }
}

void X11KeyGrabber::release(const Grab& grab) {
    for (quint8 keycode : grab.keycodes) {
        for (quint16 lock : kLockStates) {
            xcb_ungrab_key(m_connection, keycode, m_root,
                           static_cast<quint16>(grab.modifiers | lock));
        }
    }
}

bool X11KeyGrabber::isGrabbedKeyDown() const {
    xcb_query_keymap_reply_t* keymap =
        xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr);
    bool down = false;
    for (const Grab& grab : std::as_const(m_grabs)) {
        for (quint8 keycode : grab.keycodes) {
            down = down || (keymap && (keymap->keys[keycode / 8] & (1u << (keycode % 8))) != 0);
        }
    }
    std::free(keymap);
    return down;
}

bool X11KeyGrabber::filterFocus(const void* message) {
    // While a shortcut is held, our grab on the root window has the keyboard and X tells the
    // focused window it lost the focus to its ancestor; nothing the user sees moved, and a panel
    // that closes on losing the focus must stay open however long the keys are held. Only our own
    // grab's focus changes are hidden: the window manager's grabs (window switching, its menus)
    // and grabs on other windows (an open list's) still reach Qt. Focus events carry no time, so
    // the grab counts as ours when one of our keys is down as it starts; the focus coming back
    // is hidden only after a focus loss that was.
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
    const quint8 type = focus->response_type & 0x7f;
    if (m_grabs.isEmpty() || focus->detail != XCB_NOTIFY_DETAIL_ANCESTOR) {
        return false;
    }
    if (type == XCB_FOCUS_OUT && focus->mode == XCB_NOTIFY_MODE_GRAB) {
        m_focusHidden = isGrabbedKeyDown();
        return m_focusHidden;
    }
    if (type == XCB_FOCUS_IN && focus->mode == XCB_NOTIFY_MODE_UNGRAB) {
        return std::exchange(m_focusHidden, false);
    }
    return false;
}

void X11KeyGrabber::sendFence(quint32 time) {
    xcb_client_message_event_t fence{};
    fence.response_type = XCB_CLIENT_MESSAGE;
    fence.format = 32;
    fence.window = m_fenceWindow;
    fence.type = m_fenceType;
    fence.data.data32[0] = time;
    // No event mask: the message goes to the window's maker, this connection.
    xcb_send_event(m_connection, 0, m_fenceWindow, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&fence));
    xcb_flush(m_connection);
}

void X11KeyGrabber::settleRelease() {
    if (!m_released) {
        return;
    }
    const Shortcut shortcut = m_released->shortcut;
    if (m_pressed && m_pressed->keycode == m_released->keycode) {
        m_pressed.reset();
    }
    m_released.reset();
    emit released(shortcut);
}

bool X11KeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) {
        return filterFocus(message);
    }
    if (type == XCB_CLIENT_MESSAGE) {
        const auto* fence = static_cast<const xcb_client_message_event_t*>(message);
        if (fence->window != m_fenceWindow) {
            return false;
        }
        // Every event sent before the release's fence is through: no repeat followed it.
        if (m_released && m_released->time == fence->data.data32[0]) {
            settleRelease();
        }
        return true;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (key->event != m_root) {
        return false;
    }
    if (type == XCB_KEY_RELEASE) {
        // The modifiers may be let go before the key, so the release counts by its key alone.
        if (m_pressed && m_pressed->keycode == key->detail) {
            const Released released{key->detail, key->time, m_pressed->shortcut};
            settleRelease();
            // A repeat's press was sent with its release, so it comes before the fence.
            m_released = released;
            sendFence(key->time);
            return true;
        }
        return false;
    }
    if (m_released && m_released->keycode == key->detail && m_released->time == key->time) {
        // The key repeats: it is still down.
        m_released.reset();
        return true;
    }
    settleRelease();
    const quint16 modifiers = key->state & xmask::used;
    for (const Grab& grab : std::as_const(m_grabs)) {
        if (grab.modifiers == modifiers && grab.keycodes.contains(key->detail)) {
            m_pressed = Pressed{key->detail, grab.shortcut};
            return true;
        }
    }
    return false;
}

} // namespace zv
