#pragma once

#include <QEventLoop>
#include <QThread>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Runs blocking work (a bridge program, the wait for the plug-in) on a thread of its own and
// keeps the calling thread's events flowing until it is done, so the user interface stays live
// while a capture waits. Returns the work's result, as a plain call would.
//
// Events (timers, repaints, clicks) are handled meanwhile, so anything the caller guards must
// already be guarded when this is called.
namespace zv {

template <typename Work> std::invoke_result_t<Work&> runOffThread(Work work) {
    using Result = std::invoke_result_t<Work&>;
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
    std::unique_ptr<QThread> thread(QThread::create([&] {
        if constexpr (std::is_void_v<Result>)
            work();
        else
            result.emplace(work());
    }));
    QEventLoop loop;
    // Queued to this thread, so a quick worker's end still reaches the loop once it runs.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    thread->start();
    loop.exec();
    // The loop may also end early (the application quitting); the work still finishes first.
    thread->wait();
    if constexpr (!std::is_void_v<Result>)
        return std::move(*result);
}

} // namespace zv
