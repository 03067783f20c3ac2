/*
 * Tests writing the desktop's autostart entry for the application: how the program path is quoted
 * for the Exec line, creating and removing the entry file in a given folder, reading whether the
 * entry is enabled, and failures returned as reason strings. Each test uses a temporary folder, so
 * no real autostart folder is touched. registerItem and unregisterItem return nullopt on success
 * and a message otherwise.
 */
#include "app/platform/LoginItem.h"

#include "tests/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Returns an empty string for a missing file, so an entry that was never written compares unequal
// to any content.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// WriteOnly truncates any earlier content, so each write replaces the whole entry.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Worked: $ is written as two backslashes followed by $, because the shell's escape is itself
// escaped as a string value, and % is doubled as a field code. A path with a line break yields an
// empty string, which means it is refused.
TEST(LoginItem, DesktopExecArgumentQuotesAndEscapesInTheRightOrder) {
    struct Case {
        QString program;
        QString written;
    };
    const Case cases[] = {
        {QStringLiteral("/opt/ZeloVantis/ZeloVantis"),
         QStringLiteral("\"/opt/ZeloVantis/ZeloVantis\"")},
        {QStringLiteral("/home/a b/Zelo's"), QStringLiteral("\"/home/a b/Zelo's\"")},
        {QStringLiteral("/x/$HOME/`id`/100%"),
         QStringLiteral("\"/x/\\\\$HOME/\\\\`id\\\\`/100%%\"")},
        {QStringLiteral("/x/a\"b\\c"), QStringLiteral("\"/x/a\\\\\"b\\\\\\\\c\"")},
        {QStringLiteral("/x/line\nbreak"), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktopExecArgument(c.program), c.written) << c.program.toStdString();
        if (c.written.isEmpty())
            continue;
        // Undo the string-value escapes and the field-code doubling as a launcher does; what is
        // left follows the shell's double-quote rules, so the shell must give back the program.
        QString argument = c.written;
        // The string-value escapes are undone first. Worked: two backslashes before $ become one,
        // which leaves \$ for the shell, and the shell gives back $.
        argument.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("printf '%s' ") + argument});
        ASSERT_TRUE(shell.waitForFinished());
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), c.program);
    }
}

TEST(LoginItem, RegisterWritesAnAutostartEntryAndUnregisterRemovesIt) {
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/config/autostart");
    // The program path contains a space, and the folder does not exist yet, so registerItem must
    // create it.
    const LoginItem item(folder, QStringLiteral("zelovantis.desktop"), QStringLiteral("ZeloVantis"),
                         QStringLiteral("/opt/Zelo Vantis/ZeloVantis"));
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);

    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
    EXPECT_EQ(readFile(folder + QStringLiteral("/zelovantis.desktop")),
              QStringLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=ZeloVantis\n"
                             "Exec=\"/opt/Zelo Vantis/ZeloVantis\"\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n"));
    EXPECT_EQ(item.registerItem(), std::nullopt) << "registering twice is no failure";

    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_EQ(item.unregisterItem(), std::nullopt) << "nothing to remove is no failure";
}

// Either Hidden=true or X-GNOME-Autostart-enabled=false reads as notRegistered. Only the [Desktop
// Entry] group counts, so a Hidden key under an action group leaves the entry enabled.
TEST(LoginItem, AnEntrySwitchedOffByTheDesktopIsNotEnabled) {
    QTemporaryDir home;
    const LoginItem item(home.path(), QStringLiteral("z.desktop"), QStringLiteral("Z"),
                         QStringLiteral("/z"));
    const QByteArray entries[] = {
        "[Desktop Entry]\nType=Application\nExec=/z\nHidden=true\n",
        "[Desktop Entry]\nExec=/z\nX-GNOME-Autostart-enabled=false\n",
    };
    for (const QByteArray& entry : entries) {
        writeFile(item.entryPath(), entry);
        EXPECT_EQ(item.status(), LoginItem::Status::notRegistered) << entry.toStdString();
    }
    writeFile(item.entryPath(), "[Desktop Entry]\nExec=/z\n[Desktop Action x]\nHidden=true\n");
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
}

// A regular file stands where a folder is needed, so creating the folder fails and the reason
// names the path.
TEST(LoginItem, FailuresComeBackAsReasons) {
    QTemporaryDir home;
    writeFile(home.path() + QStringLiteral("/file"), "not a folder");
    const LoginItem blocked(home.path() + QStringLiteral("/file/autostart"),
                            QStringLiteral("z.desktop"), QStringLiteral("Z"), QStringLiteral("/z"));
    const std::optional<QString> error = blocked.registerItem();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(home.path() + QStringLiteral("/file/autostart")))
        << error->toStdString();

    // A program path with a line break is refused before anything is written, so no entry file
    // exists afterwards.
    const LoginItem odd(home.path(), QStringLiteral("z.desktop"), QStringLiteral("Z"),
                        QStringLiteral("/z\nExec=/evil"));
    EXPECT_TRUE(odd.registerItem());
    EXPECT_FALSE(QFile::exists(odd.entryPath()));
}

} // namespace
} // namespace zv
