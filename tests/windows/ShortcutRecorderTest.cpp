// The recorder: click, press keys; Escape cancels, Backspace or Delete clears, and a key needs a
// modifier that makes it a shortcut.

#include "app/windows/widgets/ShortcutRecorder.h"

#include "app/platform/GlobalShortcuts.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// The one shortcut name every test declares and records into; the conflict test adds a second name
// beside it.
const QString kName = QStringLiteral("captureLut");

class ShortcutRecorderTest : public ::testing::Test {
protected:
    // Declaring first gives the recorder a stored combination to show from the start, and showing
    // it lets QTest deliver clicks and keys to a visible widget.
    ShortcutRecorderTest() {
        m_shortcuts.declare(kName, {37, 768});
        m_recorder.show();
    }

    // ASSERT_TRUE inside this void helper only returns from the helper, so a failure to start
    // recording skips the key presses but the calling test goes on with its checks.
    void record(const std::function<void()>& keys) {
        QTest::mouseClick(&m_recorder, Qt::LeftButton);
        ASSERT_TRUE(m_recorder.isRecording());
        EXPECT_EQ(m_recorder.text(), QStringLiteral("Type Shortcut"));
        keys();
    }

    // Declared first so the folder exists when the settings path is built; members are destroyed
    // in reverse order, so it also outlives the store that writes into it.
    QTemporaryDir m_dir;
    // The store keeps its own INI file inside the temporary folder, so no test touches real
    // settings.
    GlobalShortcuts m_shortcuts{
        std::make_unique<QSettings>(m_dir.filePath("s.ini"), QSettings::IniFormat), nullptr};
    // Built last because it holds a reference to the store, which must already exist.
    ShortcutRecorder m_recorder{m_shortcuts, kName};
};

} // namespace

TEST_F(ShortcutRecorderTest, ShowsTheShortcutAndRecordsANewOne) {
    EXPECT_EQ(m_recorder.text(), QStringLiteral("Ctrl+Shift+L"));
    record([this] {
        // Shift pressed alone, then J with no modifier: neither may end recording.
        QTest::keyClick(&m_recorder, Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyClick(&m_recorder, Qt::Key_J);
        EXPECT_TRUE(m_recorder.isRecording())
            << "a modifier alone, or a plain key, records nothing";
        // Ctrl+Alt+J is the first press that qualifies, so recording ends and the store gets the
        // new pair.
        QTest::keyClick(&m_recorder, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    });
    EXPECT_FALSE(m_recorder.isRecording());
    EXPECT_EQ(m_shortcuts.shortcut(kName), (Shortcut{38, 256 | 2048}));
    EXPECT_EQ(m_recorder.text(), QStringLiteral("Ctrl+Alt+J"));
}

TEST_F(ShortcutRecorderTest, EscapeCancelsAndBackspaceOrDeleteClears) {
    // Escape ends recording without writing, so the store keeps its declared default.
    record([this] { QTest::keyClick(&m_recorder, Qt::Key_Escape); });
    EXPECT_FALSE(m_recorder.isRecording());
    EXPECT_EQ(m_shortcuts.shortcut(kName), (Shortcut{37, 768}));

    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        // The default is restored on each pass, since the pass before cleared it.
        m_shortcuts.setShortcut(kName, Shortcut{37, 768});
        record([&] { QTest::keyClick(&m_recorder, key); });
        EXPECT_EQ(m_shortcuts.shortcut(kName), std::nullopt);
        EXPECT_EQ(m_recorder.text(), QStringLiteral("Record Shortcut"));
    }
}

TEST_F(ShortcutRecorderTest, AFunctionKeyMayStandAlone) {
    // F6 is accepted with no modifier, unlike the plain J in the first test, so the stored pair's
    // second number is zero.
    record([this] { QTest::keyClick(&m_recorder, Qt::Key_F6); });
    EXPECT_EQ(m_shortcuts.shortcut(kName), (Shortcut{97, 0}));
    EXPECT_EQ(m_recorder.text(), QStringLiteral("F6"));
}

// One key press must never start two things: a combination the other shortcut holds is refused
// in words that name the other, and the recorder keeps listening for another one.
TEST_F(ShortcutRecorderTest, ACombinationTheOtherShortcutHoldsIsRefused) {
    const QString other = QStringLiteral("customExport");
    m_shortcuts.declare(kName, {37, 768}, QStringLiteral("Capture LUT"));
    m_shortcuts.declare(other, {40, 768}, QStringLiteral("Custom Export"));
    // This recorder edits the other name, so pressing the combination kName holds is a conflict.
    ShortcutRecorder recorder(m_shortcuts, other);
    // The recorder returns to this width once it stops showing a refusal, as the check after
    // recording expects.
    recorder.setRestingWidth(100);
    recorder.show();

    QTest::mouseClick(&recorder, Qt::LeftButton);
    // Ctrl+Shift+L is the combination kName shows in the first test.
    QTest::keyClick(&recorder, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_EQ(recorder.text(), QStringLiteral("Already used by Capture LUT"));
    // While refusing, the recorder must be at least as wide as its message.
    EXPECT_GE(recorder.width(), recorder.fontMetrics().horizontalAdvance(recorder.text()))
        << "the refusal is readable whole";
    // A refusal changes neither stored pair.
    EXPECT_EQ(m_shortcuts.shortcut(other), (Shortcut{40, 768}));
    EXPECT_EQ(m_shortcuts.shortcut(kName), (Shortcut{37, 768}));

    // Recording went on after the refusal, so a free combination finishes it without another
    // click.
    QTest::keyClick(&recorder, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(m_shortcuts.shortcut(other), (Shortcut{38, 256 | 2048}));
    EXPECT_EQ(recorder.text(), QStringLiteral("Ctrl+Alt+J"));
    EXPECT_EQ(recorder.width(), 100);

    // Its own combination again is no conflict.
    QTest::mouseClick(&recorder, Qt::LeftButton);
    // Ctrl+Alt+J now belongs to this name itself, so it is stored again rather than refused.
    QTest::keyClick(&recorder, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(recorder.isRecording());
}
