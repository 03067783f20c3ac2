// The termination signals as the application and the stand-in for the colour application catch
// them: each raised in this process comes as one event on the event loop; a signal the process
// was started with as ignored stays ignored; and the actions found at the start come back.

#include "app/platform/TerminationSignals.h"

#include <QCoreApplication>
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

} // namespace
} // namespace zv
