/*
 * Checks the application's launch-at-login switch against a temporary configuration home. Turning
 * it on and off succeeds silently. When a plain file sits where the autostart folder belongs,
 * enabling fails, returns a reason, prints that reason once behind a fixed prefix, and leaves the
 * item off. SetUp points XDG_CONFIG_HOME at the temporary folder and TearDown restores the saved
 * value, so every call here reads and writes only inside it.
 */
#include "app/windows/LoginItemControls.h"

#include "tests/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zv {
namespace {

// The application's own login item, over an autostart folder in a temporary configuration home.
class LoginItemControlsTest : public testing::Test {
protected:
    void SetUp() override {
        // Read before the override so TearDown can put the previous value back for later tests.
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_saved); }

    QTemporaryDir m_home;
    QByteArray m_saved;
};

TEST_F(LoginItemControlsTest, SwitchesTheAutostartEntryAndReportsARefusal) {
    LoginItemControls& item = systemLoginItemControls();
    // Captured so the test can show that a change that works writes nothing to standard output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(item.setEnabled(true), std::nullopt);
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(item.setEnabled(false), std::nullopt);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a change that works prints nothing";

    // A file where the autostart folder belongs: the registration cannot be written.
    ASSERT_TRUE(QDir(m_home.filePath(QStringLiteral("autostart"))).removeRecursively());
    QFile blocker(m_home.filePath(QStringLiteral("autostart")));
    // An empty file under the folder's name is enough to make creating the autostart folder fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    testing::internal::CaptureStdout();
    const std::optional<QString> reason = item.setEnabled(true);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(reason);
    EXPECT_FALSE(reason->isEmpty());
    // The returned reason carries no prefix of its own; only the printed line adds it.
    EXPECT_FALSE(reason->startsWith(QLatin1String("Launch at login error")));
    EXPECT_EQ(printed, "Launch at login error: " + reason->toStdString() + "\n");
    EXPECT_FALSE(item.isEnabled());
}

} // namespace
} // namespace zv
