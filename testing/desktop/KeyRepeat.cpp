#include "testing/desktop/KeyRepeat.h"

#include <QTest>
#include <memory>
// After Qt's headers: Xlib's macros (None, Bool, Status) would clash with them.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zv::test {
namespace {

struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, CloseDisplay>;

// The server's clock: the time of the event that a change of a property on a window of our own
// brings back.
class ServerClock {
public:
    ServerClock() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display)
            return;
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        m_window =
            XCreateWindow(m_display.get(), DefaultRootWindow(m_display.get()), 0, 0, 1, 1, 0,
                          CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &attributes);
        m_property = XInternAtom(m_display.get(), "_ZV_TEST_SERVER_CLOCK", False);
    }

    bool ok() const { return m_display != nullptr; }

    // Milliseconds as the server counts them (wrapping after 49 days, as X's times do).
    unsigned long now() {
        XChangeProperty(m_display.get(), m_window, m_property, XA_INTEGER, 32, PropModeAppend,
                        nullptr, 0);
        XEvent event;
        do {
            XWindowEvent(m_display.get(), m_window, PropertyChangeMask, &event);
        } while (event.xproperty.atom != m_property);
        return event.xproperty.time;
    }

private:
    DisplayPtr m_display;
    Window m_window = 0;
    Atom m_property = 0;
};

} // namespace

std::optional<KeyRepeat> KeyRepeat::ofServer() {
    const DisplayPtr display(XOpenDisplay(nullptr));
    unsigned int delayMs = 0;
    unsigned int intervalMs = 0;
    if (!display || !XkbGetAutoRepeatRate(display.get(), XkbUseCoreKbd, &delayMs, &intervalMs))
        return std::nullopt;
    XKeyboardState keyboard{};
    XGetKeyboardControl(display.get(), &keyboard);
    if (keyboard.global_auto_repeat != AutoRepeatModeOn)
        return std::nullopt;
    return KeyRepeat{std::chrono::milliseconds(delayMs), std::chrono::milliseconds(intervalMs)};
}

bool KeyRepeat::waitForRepeats(int repeats) const {
    ServerClock clock;
    if (!clock.ok())
        return false;
    const unsigned long start = clock.now();
    const auto span = static_cast<unsigned long>((delay + repeats * interval).count());
    // Unsigned differences, so a clock that wraps meanwhile changes nothing.
    return QTest::qWaitFor([&] { return ((clock.now() - start) & 0xffffffffUL) > span; },
                           static_cast<int>(span) + 60000);
}

} // namespace zv::test
