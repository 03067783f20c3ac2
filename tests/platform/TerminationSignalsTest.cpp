// The termination signals as the application and the stand-in for the colour application catch
// them: each raised in this process comes as one event on the event loop; a signal the process
// was started with as ignored stays ignored; the actions found at the start come back; and the
// descriptors a handler writes into stay the process's own.

#include "app/platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>
#include <array>
#include <csignal>
#include <gtest/gtest.h>

namespace zv {
namespace {

using Actions = std::array<struct sigaction, TerminationSignals::kSignals.size()>;

Actions currentActions() {
    Actions actions{};
    for (std::size_t i = 0; i < actions.size(); ++i)
        ::sigaction(TerminationSignals::kSignals[i], nullptr, &actions[i]);
    return actions;
}

void setActions(const Actions& actions) {
    for (std::size_t i = 0; i < actions.size(); ++i)
        ::sigaction(TerminationSignals::kSignals[i], &actions[i], nullptr);
}

// Puts the process's actions back as they were when the test began.
class KeptActions {
public:
    ~KeptActions() { setActions(m_actions); }

private:
    Actions m_actions = currentActions();
};

void setAction(int signal, void (*handler)(int), int flags = 0) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signal, &action, nullptr);
}

int g_ownHandlerCalls = 0;
void ownHandler(int) {
    ++g_ownHandlerCalls;
}

TEST(TerminationSignals, EachSignalComesAsOneEvent) {
    const KeptActions kept;
    TerminationSignals termination;
    ASSERT_TRUE(termination.error().isEmpty()) << termination.error().toStdString();
    QSignalSpy received(&termination, &TerminationSignals::received);
    for (const int signal : TerminationSignals::kSignals) {
        SCOPED_TRACE(signal);
        received.clear();
        ASSERT_EQ(::raise(signal), 0);
        ASSERT_TRUE(received.wait(60000));
        QCoreApplication::processEvents();
        EXPECT_EQ(received.size(), 1);
    }
}

// `nohup` starts a program with SIGHUP ignored; a handler of the program's own is taken over
// while the object lives, and every action is back once it has gone.
TEST(TerminationSignals, AnInheritedIgnoreStaysAndEveryActionComesBack) {
    const KeptActions kept;
    setAction(SIGHUP, SIG_IGN);
    setAction(SIGINT, ownHandler, SA_NODEFER);
    setAction(SIGTERM, SIG_DFL);
    const Actions before = currentActions();
    {
        TerminationSignals termination;
        ASSERT_TRUE(termination.error().isEmpty()) << termination.error().toStdString();
        QSignalSpy received(&termination, &TerminationSignals::received);

        // A byte written by the handler would be waiting by now, and one pass of the event
        // loop hands it over.
        ASSERT_EQ(::raise(SIGHUP), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(received.size(), 0) << "SIGHUP stays ignored";

        g_ownHandlerCalls = 0;
        ASSERT_EQ(::raise(SIGINT), 0);
        ASSERT_TRUE(received.wait(60000)) << "SIGINT is caught here meanwhile";
        EXPECT_EQ(g_ownHandlerCalls, 0);
    }
    const Actions after = currentActions();
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(TerminationSignals::kSignals[i]);
        EXPECT_EQ(after[i].sa_handler, before[i].sa_handler);
        EXPECT_EQ(after[i].sa_flags, before[i].sa_flags);
    }
    ASSERT_EQ(::raise(SIGINT), 0);
    EXPECT_EQ(g_ownHandlerCalls, 1) << "the program's own handler is back";
}

// Every open descriptor of this process and what it is.
QMap<QString, QString> openDescriptors() {
    QMap<QString, QString> open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        open.insert(fd, QFileInfo(fds.filePath(fd)).symLinkTarget());
    // The listing's own descriptor, gone by now.
    open.removeIf([](const auto& entry) { return entry.value().isEmpty(); });
    return open;
}

// A handler on another thread may have loaded the write end as the object goes; were the end
// closed, the next pipe the program made (one to a child) could get its number and the byte. So
// the ends stay open, and the next object takes the same ones.
TEST(TerminationSignals, TheDescriptorsAHandlerWritesIntoAreKeptForTheProcess) {
    const KeptActions kept;
    QMap<QString, QString> whileCaught;
    {
        TerminationSignals termination;
        ASSERT_TRUE(termination.error().isEmpty()) << termination.error().toStdString();
        whileCaught = openDescriptors();
    }
    EXPECT_EQ(openDescriptors(), whileCaught) << "nothing is closed as the object goes";

    TerminationSignals again;
    ASSERT_TRUE(again.error().isEmpty()) << again.error().toStdString();
    EXPECT_EQ(openDescriptors(), whileCaught) << "the next object opens nothing new";
    QSignalSpy received(&again, &TerminationSignals::received);
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(received.wait(60000));
}

} // namespace
} // namespace zv
