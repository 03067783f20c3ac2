/*
 * Checks that LaunchAtLoginManager::setEnabled switches a LoginItem between enabled and not
 * registered without printing anything, and reports a failure as exactly one newline-ended line
 * that starts with "Launch at login error: ".
 */
#include "app/resolve/LaunchAtLoginManager.h"

#include "tests/QtPrinting.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>

namespace zv {
namespace {

TEST(LaunchAtLoginManager, SwitchesTheLoginItemSilently) {
    QTemporaryDir home;
    const LoginItem item(home.path() + QStringLiteral("/autostart"), QStringLiteral("z.desktop"),
                         QStringLiteral("ZeloVantis"), QStringLiteral("/opt/z/ZeloVantis"));
    std::ostringstream out;
    LaunchAtLoginManager::setEnabled(true, item, out);
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
    LaunchAtLoginManager::setEnabled(false, item, out);
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    EXPECT_EQ(out.str(), "");
}

TEST(LaunchAtLoginManager, AFailureIsOneLineOnTheOutput) {
    QTemporaryDir home;
    // A plain file named "file" sits where the autostart folder's parent should be, so the folder
    // cannot be created and enabling fails.
    QFile blocker(home.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const LoginItem item(home.path() + QStringLiteral("/file/autostart"),
                         QStringLiteral("z.desktop"), QStringLiteral("ZeloVantis"),
                         QStringLiteral("/opt/z/ZeloVantis"));
    std::ostringstream out;
    LaunchAtLoginManager::setEnabled(true, item, out);
    const std::string text = out.str();
    // rfind starting at position 0 only matches at the start, so this checks the prefix.
    EXPECT_EQ(text.rfind("Launch at login error: ", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.back(), '\n');
}

} // namespace
} // namespace zv
