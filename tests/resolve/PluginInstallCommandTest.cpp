/*
 * Checks the privileged install command that privilegedInstallCommand builds. The first test
 * checks its shell line as it appears once wrapped into an administrator AppleScript. The second
 * runs both of its forms, the argument vector and the shell line, through a real shell. Each run
 * must create the plug-in folder, clear what sits at the target and leave a symlink to the bundle.
 * The paths hold quotes, command substitutions, a semicolon and a leading dash, so the quoting is
 * exercised.
 */
#include "app/resolve/PluginInstallCommand.h"

#include "app/platform/ShellQuoting.h"
#include "tests/QtPrinting.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace zv {
namespace {

namespace fs = std::filesystem;

TEST(PluginInstallCommand, MacShellLineIsTheAdministratorScript) {
    const AdminCommand command = privilegedInstallCommand(
        QStringLiteral("/Library/OFX/Plugins"),
        QStringLiteral("/Library/OFX/Plugins/ZeloVantis.ofx.bundle"),
        QStringLiteral("/Applications/ZeloVantis.app/Contents/Resources/ZeloVantis.ofx.bundle"));
    EXPECT_EQ(appleScriptAdminSource(command.shellLine),
              QStringLiteral("do shell script \"/bin/mkdir -p '/Library/OFX/Plugins' && "
                             "/bin/rm -rf '/Library/OFX/Plugins/ZeloVantis.ofx.bundle' && "
                             "/bin/ln -sfn "
                             "'/Applications/ZeloVantis.app/Contents/Resources/"
                             "ZeloVantis.ofx.bundle' "
                             "'/Library/OFX/Plugins/ZeloVantis.ofx.bundle'\" "
                             "with administrator privileges"));

    // A single quote in a path becomes '\'' in the shell line (close, escaped quote, reopen). The
    // AppleScript layer then doubles that backslash and escapes each double quote as \".
    const AdminCommand odd =
        privilegedInstallCommand(QStringLiteral("/P"), QStringLiteral("/P/Z"),
                                 QStringLiteral("/Users/ana/Editor's \"Apps\"/Z.bundle"));
    EXPECT_EQ(appleScriptAdminSource(odd.shellLine),
              QStringLiteral(R"(do shell script "/bin/mkdir -p '/P' && /bin/rm -rf '/P/Z' && )"
                             R"(/bin/ln -sfn '/Users/ana/Editor'\\''s \"Apps\"/Z.bundle' '/P/Z'" )"
                             R"(with administrator privileges)"));
}

// Both forms, run by a shell as the administrator would run them, must link exactly the bundle at
// exactly the target, whatever the paths hold, and run nothing else.
TEST(PluginInstallCommand, BothFormsLinkOddPathsAndRunNothingElse) {
    QTemporaryDir root;
    // If the shell ran the substitutions in this name, they would create a file named pwned in the
    // working directory, which the last check looks for.
    const QString odd =
        root.path() + QStringLiteral("/Editor's \"Apps\" $(touch pwned) `touch pwned`; \\x");
    const QString bundle = odd + QStringLiteral("/ZeloVantis.ofx.bundle");
    const QString plugins = odd + QStringLiteral("/-OFX/Plugins");
    const QString target = plugins + QStringLiteral("/ZeloVantis.ofx.bundle");
    ASSERT_TRUE(QDir().mkpath(bundle));
    const AdminCommand command = privilegedInstallCommand(plugins, target, bundle);

    // With true, the first argument is started as the program and the rest are passed as its
    // arguments; with false, the single shell line goes to /bin/sh -c.
    for (bool vector : {true, false}) {
        SCOPED_TRACE(vector ? "argument vector" : "shell line");
        QDir(odd + QStringLiteral("/-OFX")).removeRecursively();
        // Each round starts from a real folder at the target, so the rm -rf step must clear it
        // before ln places the link.
        ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/Contents"))) << "an old copy";
        QProcess shell;
        shell.setWorkingDirectory(root.path());
        if (vector)
            shell.start(command.arguments.first(), command.arguments.mid(1));
        else
            shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command.shellLine});
        ASSERT_TRUE(shell.waitForFinished());
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

        const fs::path link(target.toStdString());
        ASSERT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), fs::path(bundle.toStdString()));
        EXPECT_FALSE(fs::exists(fs::path(root.path().toStdString()) / "pwned"));
    }
}

} // namespace
} // namespace zv
