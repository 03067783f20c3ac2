#pragma once

// Qt fires a thread's timers in the order they fall due, however busy the machine: a precise
// timer started now fires after every timer of the same or a shorter length started before it,
// and before every longer one started after it. A fence is such a timer; tests use it to check
// "not yet" and "by then" around a delay the code under test starts, without a fixed pause that
// a slow machine overruns.
#include <QSignalSpy>
#include <QTimer>
#include <chrono>
#include <functional>

namespace zv::test {

class TimerFence {
public:
    // Starts the fence now; atDue runs when it fires, after every timer that fell due earlier.
    explicit TimerFence(std::chrono::milliseconds delay, std::function<void()> atDue = {})
        : m_spy(&m_timer, &QTimer::timeout) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        if (atDue)
            QObject::connect(&m_timer, &QTimer::timeout, std::move(atDue));
        m_timer.start(delay);
    }

    // Runs the event loop until the fence has fired; false only when limit passed first, which
    // no busy machine reaches.
    bool wait(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        return !m_spy.isEmpty() || m_spy.wait(static_cast<int>(limit.count()));
    }

private:
    QTimer m_timer;
    QSignalSpy m_spy;
};

} // namespace zv::test
