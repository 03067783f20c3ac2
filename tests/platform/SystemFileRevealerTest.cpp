// Showing a file in the desktop's file manager, on a private session bus of the test's own with
// a stand-in for the file-manager service on it.

#include "app/platform/SystemFileRevealer.h"

#include "PrivateBus.h"

#include <QDBusConnection>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

using namespace zv;

namespace {

// The desktop's side: records each ShowItems call.
class FileManagerService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shown;
    QStringList startupIds;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        shown.append(uris);
        startupIds.append(startupId);
    }
};

// Records what would be started; each program does its job, or fails when told to.
struct Launches {
    QList<ProgramInvocation> started;
    bool fail = false;
    SystemFileRevealer::Launcher recorder() {
        return [this](const ProgramInvocation& invocation, std::function<void(bool)> finished) {
            started.append(invocation);
            finished(!fail);
        };
    }
};

} // namespace

// The name travels as a file URL, so blanks, "#", "%" and non-ASCII letters arrive intact, and
// nothing is started beside the call.
TEST_F(PrivateBus, ShowsTheFileSelectedThroughTheFileManagerService) {
    FileManagerService service;
    ASSERT_TRUE(serve(QStringLiteral("org.freedesktop.FileManager1"),
                      QStringLiteral("/org/freedesktop/FileManager1"), &service));

    Launches launches;
    SystemFileRevealer revealer(connect(QStringLiteral("client")), launches.recorder());
    revealer.revealFile(QStringLiteral("/luts/Show #2/Café 100%_V001.cube"));
    ASSERT_TRUE(waitFor([&] { return service.shown.size() == 1; }));
    ASSERT_EQ(service.shown[0].size(), 1);
    EXPECT_EQ(QUrl(service.shown[0][0]).toLocalFile(),
              QStringLiteral("/luts/Show #2/Café 100%_V001.cube"));
    EXPECT_EQ(service.startupIds[0], QString());
    QCoreApplication::processEvents();
    EXPECT_TRUE(launches.started.isEmpty());
}

// No file-manager service on the bus, or no bus at all: the file's folder opens instead, as one
// argument.
TEST_F(PrivateBus, OpensTheFilesFolderWhenTheDesktopCannotSelectIt) {
    Launches launches;
    SystemFileRevealer revealer(connect(QStringLiteral("client")), launches.recorder());
    revealer.revealFile(QStringLiteral("/luts/my show/Look.cube"));
    ASSERT_TRUE(waitFor([&] { return launches.started.size() == 1; }));
    EXPECT_EQ(launches.started[0].program, QStringLiteral("xdg-open"));
    EXPECT_EQ(launches.started[0].arguments, QStringList{QStringLiteral("/luts/my show")});

    SystemFileRevealer noBus(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=") + m_dir.filePath("nothing-here"),
                                      QStringLiteral("nowhere")),
        launches.recorder());
    noBus.revealFile(QStringLiteral("/luts/Look.cube"));
    ASSERT_EQ(launches.started.size(), 2);
    EXPECT_EQ(launches.started[1].arguments, QStringList{QStringLiteral("/luts")});
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

// A desktop without a file manager: nothing can show the folder, and the user is told which
// folder could not be opened, for a file as for a folder.
TEST_F(PrivateBus, AFolderNothingCanOpenIsReported) {
    Launches launches;
    launches.fail = true;
    QStringList reported;
    SystemFileRevealer revealer(connect(QStringLiteral("client")), launches.recorder());
    revealer.setFailureReport([&](const QString& folder) { reported << folder; });
    revealer.revealFile(QStringLiteral("/luts/my show/Look.cube"));
    ASSERT_TRUE(waitFor([&] { return reported.size() == 1; }));
    EXPECT_EQ(reported[0], QStringLiteral("/luts/my show"));
    revealer.revealFolder(QStringLiteral("/usr/OFX/Plugins"));
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[1], QStringLiteral("/usr/OFX/Plugins"));

    launches.fail = false;
    revealer.revealFolder(QStringLiteral("/luts"));
    EXPECT_EQ(reported.size(), 2) << "a folder that opened is no failure";
}

// The real launcher: a program that cannot start, or ends with a failure, counts as not opened.
TEST_F(PrivateBus, TheLauncherTellsWhetherTheProgramDidItsJob) {
    const std::pair<ProgramInvocation, bool> cases[] = {
        {{QStringLiteral("/nonexistent/xdg-open"), {QStringLiteral("/tmp")}}, false},
        {{QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}}, false},
        {{QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}}, true},
    };
    for (const auto& [invocation, expected] : cases) {
        std::optional<bool> opened;
        SystemFileRevealer::start(invocation, [&](bool ok) { opened = ok; });
        ASSERT_TRUE(waitFor([&] { return opened.has_value(); }))
            << invocation.arguments.join(' ').toStdString();
        EXPECT_EQ(*opened, expected) << invocation.arguments.join(' ').toStdString();
    }
}

#include "SystemFileRevealerTest.moc"
