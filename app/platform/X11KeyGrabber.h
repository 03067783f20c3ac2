#pragma once

#include "app/platform/KeyGrabber.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <memory>

struct xcb_connection_t;
struct _XCBKeySymbols;

// Passive key grabs on the X root window: the X server sends the grabbed key's events to us,
// reported on the root window, whichever window has the focus (our own included). Each key is
// grabbed with every state of Caps Lock and Num Lock, since X counts those as modifiers too. Qt
// asks the server for detectable auto-repeat, so a held key sends its release once, when it is let
// go. A shortcut counts when its key is pressed with exactly its modifiers and then released.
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
    // Whether the server has the key down right now.
    bool isKeyDown(quint8 keycode) const;

    xcb_connection_t* m_connection;
    quint32 m_root;
    _XCBKeySymbols* m_symbols;
    QList<Grab> m_grabs;
    // The grabbed key pressed last, until its release.
    struct Pressed {
        quint8 keycode;
        Shortcut shortcut;
    };
    std::optional<Pressed> m_pressed;
};

} // namespace zv
