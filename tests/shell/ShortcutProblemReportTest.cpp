/*
 * Checks that reportShortcutProblems, attached to a GlobalShortcuts before any shortcut is
 * declared, turns the shortcuts' failure reports into a notification titled "Shortcut
 * Unavailable". Each test builds the shortcuts over a settings file in its own temporary folder,
 * with either no key grabber or one that refuses every grab. It then declares shortcuts, registers
 * key-up handlers and runs pending events so that queued reports reach the notifier.
 */
#include "app/shell/ShortcutProblemReport.h"

#include "app/platform/GlobalShortcuts.h"
#include "app/platform/KeyGrabber.h"
#include "app/platform/Notifier.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zv {
namespace {

class ShownMessages : public Notifier {
public:
    void notify(const QString& title, const QString& body) override {
        // Title and body are joined with ": " so that one string checks both.
        shown << title + QStringLiteral(": ") + body;
    }
    QStringList shown;
};

// Without a display to grab keys on, the first key-up handler makes the shortcuts report that
// they cannot work; the user is told in a notification.
TEST(ShortcutProblemReport, ASessionWithoutKeyGrabsIsToldOnce) {
    QTemporaryDir dir;
    GlobalShortcuts shortcuts(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat),
        std::unique_ptr<KeyGrabber>());
    ShownMessages notifier;
    // Attached before any declaration, so a report from the first handler onwards reaches the
    // notifier.
    reportShortcutProblems(shortcuts, notifier);

    shortcuts.declare(QStringLiteral("captureLut"), {37, 768});
    shortcuts.onKeyUp(QStringLiteral("captureLut"), [] {});
    shortcuts.declare(QStringLiteral("customExport"), {40, 768});
    shortcuts.onKeyUp(QStringLiteral("customExport"), [] {});
    // Lets any queued report be delivered before the count is checked.
    QCoreApplication::processEvents();

    // Two handlers are registered, yet only one notification is expected: the problem is told
    // once, not once per shortcut.
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(notifier.shown[0].startsWith(QStringLiteral("Shortcut Unavailable: ")));
    EXPECT_TRUE(notifier.shown[0].contains(QStringLiteral("X11")))
        << notifier.shown[0].toStdString();
}

class RefusingGrabber : public KeyGrabber {
public:
    // A returned string means the grab was refused; the test expects this text verbatim as the
    // notification's body.
    std::optional<QString> grab(const Shortcut&) override {
        return QStringLiteral("Ctrl+Shift+L is taken by another program.");
    }
    void ungrab(const Shortcut&) override {}
};

TEST(ShortcutProblemReport, AKeyTakenByAnotherProgramIsToldWithItsReason) {
    QTemporaryDir dir;
    GlobalShortcuts shortcuts(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat),
        std::make_unique<RefusingGrabber>());
    ShownMessages notifier;
    reportShortcutProblems(shortcuts, notifier);

    shortcuts.declare(QStringLiteral("captureLut"), {37, 768});
    shortcuts.onKeyUp(QStringLiteral("captureLut"), [] {});
    QCoreApplication::processEvents();

    EXPECT_EQ(notifier.shown,
              QStringList{QStringLiteral(
                  "Shortcut Unavailable: Ctrl+Shift+L is taken by another program.")});
}

} // namespace
} // namespace zv
