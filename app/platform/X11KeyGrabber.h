#pragma once

#include "app/platform/KeyGrabber.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <memory>

struct xcb_connection_t;
struct _XCBKeySymbols;

// Passive key grabs on the X root window: the X server sends the grabbed key's events to us,
// reported on the root window, whichever window has the focus (our own included). Each key is
// grabbed with every state of Caps Lock and Num Lock, since X counts those as modifiers too. A held
// key repeats as a release and a press with the same time, which the server sends together. So a
// release counts only once the events sent before it was seen are through (a message this grabber
// sends itself comes back after them) and none was that press: holding a shortcut starts nothing
// until it is let go, and two quick taps are two. A shortcut counts when its key is pressed with
// exactly its modifiers and then released.
namespace zv {

class X11KeyGrabber : public KeyGrabber, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // None when the application does not run on an X display (offscreen, Wayland).
    static std::unique_ptr<X11KeyGrabber> create(QObject* parent = nullptr);
    ~X11KeyGrabber() override;

    std::optional<QString> grab(const Shortcut& shortcut) override;
    void ungrab(const Shortcut& shortcut) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        Shortcut shortcut;
        QList<quint8> keycodes;
        quint16 modifiers = 0;
    };

    X11KeyGrabber(xcb_connection_t* connection, quint32 root, QObject* parent);
    void release(const Grab& grab);
    // Whether the key of one of the grabs is down now, as the server's keymap says; its modifiers
    // are not looked at.
    bool isGrabbedKeyDown() const;
    bool filterFocus(const void* message);
    // Reports the release waiting for the fence, if one does.
    void settleRelease();
    // Sends the fence: a message to our own window that comes back after every event the server
    // had sent us by then.
    void sendFence(quint32 time);

    xcb_connection_t* m_connection;
    quint32 m_root;
    // An input-only window that is never shown, and the type of the fence message sent to it.
    quint32 m_fenceWindow;
    quint32 m_fenceType;
    _XCBKeySymbols* m_symbols;
    QList<Grab> m_grabs;
    // The grabbed key pressed last, until its release.
    struct Pressed {
        quint8 keycode;
        Shortcut shortcut;
    };
    std::optional<Pressed> m_pressed;
    // The grabbed key's release, until the events before the fence show whether it was a repeat.
    struct Released {
        quint8 keycode;
        quint32 time;
        Shortcut shortcut;
    };
    std::optional<Released> m_released;
    // Our grab took the focus from a window of ours; the focus coming back is hidden too.
    bool m_focusHidden = false;
};

} // namespace zv
