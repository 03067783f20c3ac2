// On the test desktop, the real ZeloVantis executable and its windows as a user meets them: each
// window's title exactly as the application gives it, a settings window that starts afresh every
// time it opens, and Return in the custom-export window picking a list entry while the list is
// open and pressing Export only otherwise. Driven from outside with xdotool and the window
// manager's close request; each step waits for what the desktop reports.
#include "testing/desktop/DesktopApp.h"
#include "testing/desktop/DesktopTestMain.h"
#include "testing/desktop/DesktopWindows.h"
#include "testing/desktop/TestDesktop.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using zv::test::DesktopApp;
using zv::test::DesktopWindows;
using zv::test::TestDesktop;

namespace {

constexpr int kWait = DesktopApp::kWait;

bool key(const QString& keys) {
    return TestDesktop::xdotool({QStringLiteral("key"), keys});
}

// Points of the panel from its bottom-left corner (what sits above them changes with the banners
// shown): the gear in the bottom row, and the "Custom Export" button.
constexpr int kGearX = 24;
constexpr int kGearY = -25;
constexpr int kCustomExportX = 60;
constexpr int kCustomExportY = -80;

// One run of the application with a settings store, temporary and output folder of its own, set
// up as after the first run.
class App : public DesktopApp {
public:
    App() : DesktopApp(QStringLiteral(ZV_APP_EXECUTABLE)) {
        store({{QStringLiteral("hasCompletedSetup"), true},
               {QStringLiteral("lastCustomExportDirectory"), outputFolder()}});
    }

    // The window whose whole title is this text, once it is there and in front.
    QString waitForTitle(const QString& title) const {
        return waitForActive(QLatin1Char('^') + QRegularExpression::escape(title) +
                             QLatin1Char('$'));
    }
    // The panel's "Custom Export" button, and the window it opens.
    QString openCustomExport() const {
        const QString panel = openPanel();
        if (panel.isEmpty() || !DesktopWindows::click(panel, kCustomExportX, kCustomExportY))
            return {};
        return waitForTitle(QStringLiteral("Custom Export"));
    }
};

// Titles as the application gives them, with nothing appended, and the settings window made anew
// on each opening after it was closed.
TEST(WindowsOnTheDesktop, TitlesAreTheirOwnAndTheSettingsWindowStartsAfresh) {
    App app;
    ASSERT_TRUE(app.launch());
    const QString panel = app.openPanel();
    ASSERT_FALSE(panel.isEmpty()) << app.onScreen();
    ASSERT_TRUE(DesktopWindows::click(panel, kGearX, kGearY));
    const QString settings = app.waitForTitle(QStringLiteral("Zelo Vantis Settings"));
    ASSERT_FALSE(settings.isEmpty()) << app.onScreen();

    ASSERT_TRUE(app.close(settings)) << app.onScreen();
    const QString panelAgain = app.openPanel();
    ASSERT_FALSE(panelAgain.isEmpty()) << app.onScreen();
    ASSERT_TRUE(DesktopWindows::click(panelAgain, kGearX, kGearY));
    const QString reopened = app.waitForTitle(QStringLiteral("Zelo Vantis Settings"));
    ASSERT_FALSE(reopened.isEmpty()) << app.onScreen();
    EXPECT_NE(reopened, settings) << "the closed window came back instead of a fresh one";
    EXPECT_TRUE(app.windows(QStringLiteral("^Zelo Vantis Settings$"), false).size() == 1)
        << app.onScreen();

    EXPECT_FALSE(app.openCustomExport().isEmpty()) << app.onScreen();
}

// While the size list is open, Return picks its entry and the window stays; the next Return, with
// no list open, presses Export, which remembers the picked size and closes the window.
TEST(WindowsOnTheDesktop, ReturnPicksTheOpenListsEntryThenExports) {
    App app;
    ASSERT_TRUE(app.launch());
    const QString window = app.openCustomExport();
    ASSERT_FALSE(window.isEmpty()) << app.onScreen();

    // The file name has the focus; the next control is the size picker. Space opens its list, a
    // popup window of its own that belongs to the window (a tooltip is a window too).
    ASSERT_TRUE(key(QStringLiteral("Tab")));
    ASSERT_TRUE(key(QStringLiteral("space")));
    QString list;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QString& shown : app.windows(QStringLiteral(".*")))
                if (DesktopWindows::isPopupOf(shown, window))
                    list = shown;
            return !list.isEmpty();
        },
        kWait))
        << "the list did not open; " << app.onScreen();
    ASSERT_TRUE(key(QStringLiteral("Down")));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !app.windows(QStringLiteral(".*")).contains(list); }, kWait))
        << "Return closes the list; " << app.onScreen();
    ASSERT_TRUE(app.windows(QStringLiteral(".*")).contains(window))
        << "Return in the list closed the window; " << app.onScreen();
    EXPECT_FALSE(app.stored(QStringLiteral("lastCustomExportLutQuality")).isValid())
        << "nothing is remembered before Export";

    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(app.waitUntilGone(window)) << app.onScreen();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app.stored(QStringLiteral("lastCustomExportLutQuality")).isValid(); }, kWait));
    EXPECT_EQ(app.stored(QStringLiteral("lastCustomExportLutQuality")).toInt(), 17);
}

} // namespace

int main(int argc, char** argv) {
    return zv::test::runOnTestDesktop<QApplication>(argc, argv);
}
