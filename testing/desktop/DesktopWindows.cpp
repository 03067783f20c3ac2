/*
 * Reads and acts on windows of the X display for tests. xdotool, run as a child process, answers
 * questions about titles, geometry and the active window. Close requests and the tray-icon and
 * popup checks talk to the X server directly through xcb. Window ids travel as the decimal strings
 * xdotool prints and are turned into numbers with toUInt where xcb needs them. Each xcb function
 * opens its own connection and closes it before returning, so calls share no state. Pictures of
 * the screen come from Qt's primary screen.
 */
#include "testing/desktop/DesktopWindows.h"

#include "testing/desktop/TestDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace zv::test {
namespace {

// The atom of a name, or none when the server does not answer.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    // only_if_exists is 0, so the server creates the atom if the name has none yet. The reply call
    // blocks until the server answers.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    // A null reply, when the server did not answer, gives XCB_ATOM_NONE. std::free accepts null.
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

} // namespace

QString DesktopWindows::output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A run over ten seconds, a crash or a non-zero exit all give an empty string, the same result
    // as a tool that printed nothing.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    // Trimming drops the trailing newline, so a single id compares equal to the same id in a split
    // list.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString DesktopWindows::xdotool(const QStringList& arguments) {
    return output(QStringLiteral("xdotool"), arguments);
}

QString DesktopWindows::activeWindow() {
    return xdotool({QStringLiteral("getactivewindow")});
}

QString DesktopWindows::name(const QString& window) {
    return xdotool({QStringLiteral("getwindowname"), window});
}

QRect DesktopWindows::geometry(const QString& window) {
    QRect rect;
    // With --shell, xdotool prints lines such as X=10, Y=20, WIDTH=300 and HEIGHT=200. Other keys
    // are skipped.
    const QStringList lines =
        xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
            .split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        // A line without "=" or without a number gives 0.
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("X"))
            rect.moveLeft(value);
        else if (key == QLatin1String("Y"))
            rect.moveTop(value);
        else if (key == QLatin1String("WIDTH"))
            rect.setWidth(value);
        else if (key == QLatin1String("HEIGHT"))
            rect.setHeight(value);
    }
    // When xdotool failed, no line matches and the rect stays null, which click treats as empty.
    return rect;
}

bool DesktopWindows::click(const QString& window, int x, int y) {
    const QRect rect = geometry(window);
    if (rect.isEmpty())
        return false;
    // Negative offsets count from the far edge. On a window 300 pixels wide, x = -10 gives 290.
    const int atX = x >= 0 ? x : rect.width() + x;
    const int atY = y >= 0 ? y : rect.height() + y;
    // Through TestDesktop, so this process's events keep flowing while xdotool works.
    return TestDesktop::xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                 QString::number(atX), QString::number(atY),
                                 QStringLiteral("click"), QStringLiteral("1")});
}

bool DesktopWindows::requestClose(const QString& window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const auto atom = [connection](const char* name) {
        return internAtom(connection, name);
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    // The id as xdotool printed it. A string that is not a number gives 0.
    event.window = window.toUInt();
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask, X delivers the event to the client that created the window, which
    // is the program itself, as a window manager's request would be.
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    // A request the server has not read yet when the connection closes may be dropped with it:
    // a close request sent and disconnected at once was lost about one time in five. A reply to a
    // later request means the server has handled this one.
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    // True means the server answered the focus query, not that the window closed. Callers wait for
    // that separately.
    const bool sent = reply != nullptr;
    std::free(reply);
    xcb_disconnect(connection);
    return sent;
}

QImage DesktopWindows::screenshot(const QString& window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // grabWindow copies what the screen shows in that window's area, using the X window id.
    return screen ? screen->grabWindow(window.toULongLong()).toImage() : QImage();
}

QString DesktopWindows::saveScreen() {
    // The counter is shared by every call in this process. Together with the process id it keeps
    // one run's pictures apart: the third picture of process 4321 is desktop-failure-4321-3.png.
    static int shots = 0;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QString path = QDir::current().filePath(QStringLiteral("desktop-failure-%1-%2.png")
                                                      .arg(QCoreApplication::applicationPid())
                                                      .arg(++shots));
    // Window 0 grabs the whole screen. With no screen, or when saving fails, the placeholder text
    // is returned instead of a path.
    return screen && screen->grabWindow(0).save(path) ? path : QStringLiteral("(no picture)");
}

bool DesktopWindows::isTrayIcon(const QString& window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool icon = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t id = window.toUInt();
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, id), nullptr);
        static const char stateName[] = "WM_STATE";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof stateName - 1, stateName), nullptr);
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr);
        // Windows that sit directly under the root, such as tooltips and menus, fail the parent
        // test. Managed windows also have another parent, their frame, so the WM_STATE check below
        // tells them apart.
        if (attributes && atom && tree && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            tree->parent != tree->root) {
            xcb_get_property_reply_t* state = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, id, atom->atom, XCB_ATOM_ANY, 0, 2),
                nullptr);
            // An absent property comes back with type None. With no reply at all, the window does
            // not count as an icon.
            icon = state && state->type == XCB_ATOM_NONE;
            std::free(state);
        }
        // std::free does nothing with null, so each reply is released whether or not it came.
        std::free(tree);
        std::free(atom);
        std::free(attributes);
    }
    xcb_disconnect(connection);
    return icon;
}

bool DesktopWindows::isPopupOf(const QString& window, const QString& owner) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool popup = false;
    if (!xcb_connection_has_error(connection)) {
        const auto atom = [connection](const char* name) {
            return internAtom(connection, name);
        };
        // The values of a property of 32-bit items (windows, atoms).
        const auto values = [connection, &window](xcb_atom_t property, xcb_atom_t type) {
            // The length argument of 32 counts 32-bit units. A missing property or a value in
            // another format gives an empty list.
            std::vector<uint32_t> found;
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window.toUInt(), property, type, 0, 32),
                nullptr);
            if (reply && reply->format == 32) {
                const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply));
                // The value length is counted in bytes, hence the division by four.
                found.assign(items, items + xcb_get_property_value_length(reply) / 4);
            }
            std::free(reply);
            return found;
        };
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window.toUInt()), nullptr);
        const std::vector<uint32_t> types = values(atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
        const xcb_atom_t tooltip = atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
        // The owner must be the only WM_TRANSIENT_FOR entry, compared as numbers. A window with no
        // _NET_WM_WINDOW_TYPE counts as not a tooltip.
        popup = attributes && attributes->override_redirect &&
                attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                values(XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW) ==
                    std::vector<uint32_t>{owner.toUInt()} &&
                std::find(types.begin(), types.end(), tooltip) == types.end();
        std::free(attributes);
    }
    // Disconnects even when connecting failed, since xcb_connect hands back a connection object in
    // either case.
    xcb_disconnect(connection);
    return popup;
}

} // namespace zv::test
