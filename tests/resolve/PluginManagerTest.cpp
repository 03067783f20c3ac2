/*
 * Tests PluginManager, which puts a symlink to the bundle the application carries at a target
 * inside the plug-in folder. The fixture makes a bundle in a temporary tree and hands each manager
 * two fakes: an administrator runner and a revealer. The runner records every command and answers
 * through a settable callback. The tests cover what counts as installed and linking over whatever
 * is already at the target without the runner. They also cover the handover to an administrator
 * command when the folder cannot be made or written, the exact error texts, and where the carried
 * bundle is looked for.
 */
#include "app/resolve/PluginManager.h"

#include "app/platform/SystemAdminRunner.h"
#include "tests/QtPrinting.h"
#include "tests/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zv {
namespace {

namespace fs = std::filesystem;
using Outcome = AdminResult::Outcome;

fs::path fsPath(const QString& path) {
    return fs::path(path.toStdString());
}

// Keeps each command's argument list in call order and returns what respond gives; with no respond
// set, every call fails with the reason no.
class FakeAdminRunner : public AdminRunner {
public:
    AdminResult run(const AdminCommand& command) override {
        commands.append(command.arguments);
        return respond ? respond(command) : AdminResult{Outcome::failed, QStringLiteral("no")};
    }
    QList<QStringList> commands;
    std::function<AdminResult(const AdminCommand&)> respond;
};

class FakeRevealer : public FileRevealer {
public:
    void revealFolder(const QString& folder) override { revealed.append(folder); }
    void revealFile(const QString& file) override { revealed.append(file); }
    QStringList revealed;
};

class PluginManagerTest : public ::testing::Test {
protected:
    // The bundle path holds a space and an apostrophe, so any command built from it needs quoting.
    // The plug-in folder is not created here.
    void SetUp() override {
        bundle = root.path() + QStringLiteral("/Zelo Vantis's App/Resources/ZeloVantis.ofx.bundle");
        ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/Contents")));
        plugins = root.path() + QStringLiteral("/usr/OFX/Plugins");
        target = plugins + QStringLiteral("/ZeloVantis.ofx.bundle");
    }

    // Builds a fresh manager from the fixture's current paths, so tests that change plugins or
    // target must do so before calling it.
    std::unique_ptr<PluginManager> manager() {
        return std::make_unique<PluginManager>(plugins, bundle, runner, revealer);
    }

    // The plug-in folder cannot be created: a file stands where its parent should be.
    void blockPluginFolder() {
        plugins = root.path() + QStringLiteral("/blocked/OFX/Plugins");
        target = plugins + QStringLiteral("/ZeloVantis.ofx.bundle");
        QFile file(root.path() + QStringLiteral("/blocked"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Builds the whole expected error. For example, action create symlink and reason File name too
    // long give Cannot create symlink at: <target>, then Reason: File name too long, a blank line
    // and the manual-creation hint naming plugins.
    QString failureText(const QString& action, const QString& reason) const {
        return QStringLiteral("Cannot ") + action + QStringLiteral(" at: ") + target +
               QStringLiteral("\nReason: ") + reason +
               QStringLiteral("\n\nIf needed, create this folder manually and try again:\n") +
               plugins;
    }

    // symlink_status looks at the link itself, so a dangling link still counts as a link. With an
    // error_code neither call throws, and a failed read gives a path that does not equal the
    // bundle.
    bool linksToBundle() const {
        std::error_code error;
        return fs::is_symlink(fs::symlink_status(fsPath(target), error)) &&
               fs::read_symlink(fsPath(target), error) == fsPath(bundle);
    }

    QTemporaryDir root;
    QString bundle;
    QString plugins;
    QString target;
    FakeAdminRunner runner;
    FakeRevealer revealer;
};

TEST_F(PluginManagerTest, InstalledMeansSomethingUsableIsAtTheTarget) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool installed;
    };
    const fs::path elsewhere = fsPath(root.path()) / "elsewhere";
    fs::create_directory(elsewhere);
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, false},
        {"folder", [](const fs::path& t) { fs::create_directories(t / "Contents"); }, true},
        {"working link", [&](const fs::path& t) { fs::create_symlink(elsewhere, t); }, true},
        {"dangling link", [&](const fs::path& t) { fs::create_symlink(elsewhere / "gone", t); },
         false},
    };
    fs::create_directories(fsPath(plugins));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes a link without following it, so each case starts with nothing at the
        // target while elsewhere survives.
        fs::remove_all(fsPath(target));
        c.make(fsPath(target));
        EXPECT_EQ(manager()->isPluginInstalled(), c.installed);
    }
}

TEST_F(PluginManagerTest, InstallLinksTheCarriedBundleOverWhateverIsThere) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const fs::path other = fsPath(root.path()) / "Old App/ZeloVantis.ofx.bundle";
    fs::create_directories(other);
    const Case cases[] = {
        {"no plug-in folder yet",
         [](const fs::path&) {
         }},
        {"link to another copy",
         [&](const fs::path& t) {
             fs::create_symlink(other, t);
         }},
        {"link left by a moved application",
         [&](const fs::path& t) {
             fs::create_symlink(fsPath(root.path()) / "Moved/x.bundle", t);
         }},
        {"real folder",
         [](const fs::path& t) {
             fs::create_directories(t / "Contents/Linux");
         }},
        {"file",
         [](const fs::path& t) {
             std::ofstream(t) << "old";
         }},
    };
    // Each case must end with the link in place and no error. None may reach the runner, because
    // the temporary tree is writable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the whole usr tree lets the first case start without the plug-in folder, so
        // installPlugin must create it.
        fs::remove_all(fsPath(root.path()) / "usr");
        if (std::string(c.name) != "no plug-in folder yet")
            fs::create_directories(fsPath(plugins));
        c.make(fsPath(target));
        auto pluginManager = manager();
        pluginManager->installPlugin();
        EXPECT_TRUE(linksToBundle());
        EXPECT_TRUE(pluginManager->isPluginInstalled());
        EXPECT_EQ(pluginManager->installError(), std::nullopt);
    }
    EXPECT_TRUE(fs::exists(other)) << "only the link is removed, never what it points to";
    EXPECT_TRUE(runner.commands.isEmpty());
}

// The target is made before the bundle is removed. The install must stop at the missing bundle, so
// the old folder stays and still counts as installed.
TEST_F(PluginManagerTest, AMissingBundleChangesNothingButTheError) {
    fs::create_directories(fsPath(target));
    QDir(bundle).removeRecursively();
    auto pluginManager = manager();
    pluginManager->installPlugin();
    EXPECT_EQ(pluginManager->installError(), QStringLiteral("OFX plugin not found in app bundle"));
    EXPECT_TRUE(pluginManager->isPluginInstalled());
    EXPECT_TRUE(fs::is_directory(fsPath(target)));
    EXPECT_TRUE(runner.commands.isEmpty());
}

// One manager serves every case. Only the success case removes the blocking file and runs the
// command for real, so the final link check shows what that run did.
TEST_F(PluginManagerTest, AFolderThatCannotBeMadeGoesToTheAdministrator) {
    blockPluginFolder();
    struct Case {
        const char* name;
        AdminResult answer;
        std::optional<QString> error;
    };
    // Failed and cancelled answers name the privileged install and pass on the runner's reason, or
    // Unknown AppleScript error when it is empty. Unavailable names the script creation, with
    // Failed to create installation script as the fallback.
    const QString privileged = QStringLiteral("install plugin with administrator privileges");
    const Case cases[] = {
        {"failure",
         {Outcome::failed, QStringLiteral("rm: Operation not permitted")},
         failureText(privileged, QStringLiteral("rm: Operation not permitted"))},
        {"cancel",
         {Outcome::cancelled, QStringLiteral("Request dismissed")},
         failureText(privileged, QStringLiteral("Request dismissed"))},
        {"failure without words",
         {Outcome::failed, {}},
         failureText(privileged, QStringLiteral("Unknown AppleScript error"))},
        {"no runner",
         {Outcome::unavailable, QStringLiteral("pkexec could not be started: not found")},
         failureText(QStringLiteral("create installation script"),
                     QStringLiteral("pkexec could not be started: not found"))},
        {"no runner, no words",
         {Outcome::unavailable, {}},
         failureText(QStringLiteral("create installation script"),
                     QStringLiteral("Failed to create installation script"))},
        // The administrator clears the way and runs the command as given.
        {"success", {Outcome::succeeded, {}}, std::nullopt},
    };
    // The paths travel as $1 to $3 after sh, which fills $0, so the script text never contains
    // them. The -- before each path stops one that starts with a dash from being read as an
    // option.
    const QStringList expectedCommand = {
        QStringLiteral("/bin/sh"),
        QStringLiteral("-c"),
        QStringLiteral(
            R"(/bin/mkdir -p -- "$1" && /bin/rm -rf -- "$2" && /bin/ln -sfn -- "$3" "$2")"),
        QStringLiteral("sh"),
        plugins,
        target,
        bundle,
    };
    auto pluginManager = manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner.commands.clear();
        runner.respond = [&](const AdminCommand& command) {
            if (c.answer.ok()) {
                QFile::remove(root.path() + QStringLiteral("/blocked"));
                const QStringList arguments = command.arguments;
                EXPECT_EQ(QProcess::execute(arguments.first(), arguments.mid(1)), 0);
            }
            return c.answer;
        };
        pluginManager->installPlugin();
        EXPECT_EQ(runner.commands, QList<QStringList>{expectedCommand});
        EXPECT_EQ(pluginManager->installError(), c.error);
        EXPECT_EQ(pluginManager->isPluginInstalled(), c.answer.ok());
    }
    EXPECT_TRUE(linksToBundle());
}

// Without the system's administrator command the installation says that it is missing.
TEST_F(PluginManagerTest, AMissingAdministratorCommandIsNamed) {
    // The empty folder on PATH means the system runner's program cannot be found by name. The rest
    // of the message comes from the system, so only its start is compared.
    blockPluginFolder();
    QTemporaryDir emptyPath;
    test::ScopedEnvironment environment;
    environment.set("PATH", QFile::encodeName(emptyPath.path()).toStdString());
    SystemAdminRunner system;
    PluginManager pluginManager(plugins, bundle, system, revealer);
    pluginManager.installPlugin();
#ifdef Q_OS_MACOS
    const QString program = QStringLiteral("/usr/bin/osascript");
#else
    const QString program = QStringLiteral("pkexec");
#endif
    const QString error = pluginManager.installError().value_or(QString());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot create installation script at: ") + target +
                                 QStringLiteral("\nReason: ") + program +
                                 QStringLiteral(" could not be started: ")))
        << error.toStdString();
    EXPECT_FALSE(pluginManager.isPluginInstalled());
}

// While it lives, this process counts as another user wherever the system checks access rights
// (they follow the real user id): root writes everywhere, and a folder closed to us needs another
// user to be closed. The effective user stays, so the test can still tidy up.
class ActingAsAnotherUser {
public:
    // Only a process running as root switches. It sets just the real user id and passes -1 to keep
    // the effective one. Any other user already cannot write the closed folder, so ok stays true
    // for them.
    ActingAsAnotherUser() : m_realUser(getuid()) {
        if (m_realUser == 0)
            m_ok = setreuid(65534, static_cast<uid_t>(-1)) == 0;
    }
    ~ActingAsAnotherUser() {
        if (m_realUser == 0) {
            EXPECT_EQ(setreuid(m_realUser, static_cast<uid_t>(-1)), 0);
        }
    }
    bool ok() const { return m_ok; }

private:
    uid_t m_realUser;
    bool m_ok = true;
};

// A plug-in folder that exists but that we cannot write is the administrator's to fill, as one we
// cannot make is.
TEST_F(PluginManagerTest, AnExistingFolderWeCannotWriteGoesToTheAdministrator) {
    ASSERT_TRUE(QDir().mkpath(plugins));
    // Owner and others may read and enter the folder, but no one may write to it.
    ASSERT_TRUE(QFile::setPermissions(plugins, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                   QFileDevice::ReadOther | QFileDevice::ExeOther));
    runner.respond = [](const AdminCommand&) {
        return AdminResult{Outcome::succeeded, {}};
    };
    auto pluginManager = manager();
    {
        ActingAsAnotherUser otherUser;
        ASSERT_TRUE(otherUser.ok());
        // The install runs while the real user id differs, and the inner scope ends the switch
        // before the permissions are restored for cleanup.
        pluginManager->installPlugin();
    }
    QFile::setPermissions(plugins,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(runner.commands.size(), 1);
    // mid(4) skips /bin/sh, -c, the script and sh, which leaves the folder, the target and the
    // bundle, in that order.
    EXPECT_EQ(runner.commands.first().mid(4), QStringList({plugins, target, bundle}));
    EXPECT_EQ(pluginManager->installError(), std::nullopt);
    // The fake runner reports success without running anything, so nothing is at the target; the
    // manager goes by the runner's answer alone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(fsPath(target))));
}

TEST_F(PluginManagerTest, AFailedLinkIsReportedWithTheSystemsReason) {
    // A plug-in folder whose path is just short of the system's limit: the folder can be made,
    // a name inside it cannot.
    plugins = root.path();
    // Adds segments of up to 200 d characters until the path reaches 4080. For example, at 3950
    // the room is 129, so a slash plus 129 characters brings the length to 4080. max keeps at
    // least one character when only the slash would fit.
    while (plugins.size() < 4080) {
        const qsizetype room = std::max<qsizetype>(4080 - plugins.size() - 1, 1);
        plugins += QLatin1Char('/') + QString(std::min<qsizetype>(200, room), QLatin1Char('d'));
    }
    target = plugins + QStringLiteral("/ZeloVantis.ofx.bundle");
    ASSERT_TRUE(QDir().mkpath(plugins));

    auto pluginManager = manager();
    pluginManager->installPlugin();
    EXPECT_EQ(pluginManager->installError(),
              failureText(QStringLiteral("create symlink"), QStringLiteral("File name too long")));
    EXPECT_FALSE(pluginManager->isPluginInstalled());
    EXPECT_TRUE(runner.commands.isEmpty());
}

// The installed layout <prefix>/bin and <prefix>/share/zelovantis wins over the build tree; with
// neither, the installed place is named, so that an install reports the bundle missing.
TEST_F(PluginManagerTest, FindsTheBundleTheApplicationCarries) {
    const QString prefix = root.path() + QStringLiteral("/prefix");
    const QString installed = prefix + QStringLiteral("/share/zelovantis/ZeloVantis.ofx.bundle");
    const QString bin = prefix + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(bin));

    // An existing bundle path is used as given while the installed place is missing. A missing or
    // empty path falls back to share/zelovantis beside bin.
    EXPECT_EQ(PluginManager::carriedBundlePath(bin, bundle), bundle);
    EXPECT_EQ(PluginManager::carriedBundlePath(bin, root.path() + QStringLiteral("/gone")),
              installed);
    EXPECT_EQ(PluginManager::carriedBundlePath(bin, QString()), installed);
    ASSERT_TRUE(QDir().mkpath(installed + QStringLiteral("/Contents")));
    // Once the installed bundle exists, it wins even over a given path that exists.
    EXPECT_EQ(PluginManager::carriedBundlePath(bin, bundle), installed);
}

TEST_F(PluginManagerTest, OpensThePluginFolder) {
    manager()->openPluginsFolder();
    EXPECT_EQ(revealer.revealed, QStringList{plugins});
}

} // namespace
} // namespace zv
