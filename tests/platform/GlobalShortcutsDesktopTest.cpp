// Global shortcuts on the test desktop: real X key grabs, keys pressed by xdotool through the X
// server as a keyboard would.

#include "app/platform/GlobalShortcuts.h"
#include "testing/desktop/DesktopTestMain.h"
#include "testing/desktop/TestDesktop.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace zv;
using zv::test::TestDesktop;

namespace {

const QString kCapture = QStringLiteral("captureLut");
const QString kExport = QStringLiteral("customExport");

class DesktopShortcuts : public ::testing::Test {
protected:
    DesktopShortcuts() {
        m_shortcuts.declare(kCapture, {37, 768});
        m_shortcuts.declare(kExport, {40, 768});
        m_shortcuts.onKeyUp(kCapture, [this] { ++m_captures; });
        m_shortcuts.onKeyUp(kExport, [this] { ++m_exports; });
    }

    static void press(const QString& keys) {
        ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), keys}));
    }
    // Ctrl+Shift+K, once its release has come: every key pressed before it has been handled.
    void fence() {
        const int exports = m_exports;
        press(QStringLiteral("ctrl+shift+k"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_exports == exports + 1; }, 10000));
    }

    QTemporaryDir m_dir;
    GlobalShortcuts m_shortcuts{
        std::make_unique<QSettings>(m_dir.filePath("s.ini"), QSettings::IniFormat)};
    int m_captures = 0;
    int m_exports = 0;
};

} // namespace

TEST_F(DesktopShortcuts, TheKeysRunTheirHandlerClearedRunsNothingRecordedRunsAtOnce) {
    press(QStringLiteral("ctrl+shift+l"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_captures == 1; }, 5000));
    EXPECT_EQ(m_exports, 0);

    // Caps Lock and Num Lock on change nothing.
    press(QStringLiteral("Caps_Lock"));
    press(QStringLiteral("ctrl+shift+k"));
    press(QStringLiteral("Caps_Lock"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_exports == 1; }, 5000));

    m_shortcuts.setShortcut(kCapture, std::nullopt);
    press(QStringLiteral("ctrl+shift+l"));
    fence();
    EXPECT_EQ(m_captures, 1);

    m_shortcuts.setShortcut(kCapture, Shortcut{38, 256 | 2048}); // Ctrl+Alt+J
    press(QStringLiteral("ctrl+alt+j"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_captures == 2; }, 5000));
    press(QStringLiteral("ctrl+j"));
    fence();
    EXPECT_EQ(m_captures, 2) << "the modifiers must match exactly";
}

// A held key repeats while it is down (a release and a press each time); it counts once, when it
// is let go. Two quick taps are two, however close together.
TEST_F(DesktopShortcuts, AHeldKeyCountsOnceAtItsReleaseAndTwoTapsTwice) {
    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+shift+l")}));
    // Long enough for the key to repeat many times (it starts after half a second).
    QTest::qWait(1500);
    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+shift+l")}));
    fence();
    EXPECT_EQ(m_captures, 1) << "each repeat's release counted";

    // The second press comes before this program has seen the first release (xdotool runs while
    // its events wait, as on a busy machine) and stays down a while: the first release counts
    // all the same.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("key"), QStringLiteral("ctrl+shift+l"),
                                 QStringLiteral("keydown"), QStringLiteral("ctrl+shift+l")}),
              0);
    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+shift+l")}));
    fence();
    EXPECT_EQ(m_captures, 3) << "two taps in a row";
}

TEST_F(DesktopShortcuts, AKeyAnotherProgramHoldsIsReported) {
    // Another client of the X server takes Ctrl+Alt+U first.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    const xcb_keycode_t u = 30; // U on the X server's standard keymap
    ASSERT_EQ(xcb_request_check(
                  other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1,
                                              u, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
              nullptr);

    QSignalSpy problems(&m_shortcuts, &GlobalShortcuts::problem);
    m_shortcuts.setShortcut(kCapture, Shortcut{32, 256 | 2048}); // Ctrl+Alt+U
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0][0].toString(),
              QStringLiteral("Ctrl+Alt+U is already used by another program, so it cannot start "
                             "ZeloVantis. Record a different shortcut."));
    xcb_disconnect(other);
}

int main(int argc, char** argv) {
    return zv::test::runOnTestDesktop<QGuiApplication>(argc, argv);
}
