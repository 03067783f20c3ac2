#pragma once

#include <QString>
#include <utility>
#include <variant>

// One capture at a time among all of this user's application processes: there is one request and
// one response per user, so a second capture at once would take the first one's request or
// answer. Held while the value lives; the system releases it when the process ends, so a crashed
// capture never blocks the next.
namespace zv {

class CaptureLock {
public:
    // Takes the lock in the file at path at once (made when missing), or says why not: another
    // capture holds it (anotherCaptureRunning()), something that is not our lock file stands at
    // the path (a symbolic link, a folder, a pipe: what to remove is named), or the system's
    // reason.
    static std::variant<CaptureLock, QString> take(const QString& path);
    static QString anotherCaptureRunning();

    CaptureLock(CaptureLock&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    CaptureLock& operator=(CaptureLock&& other) noexcept;
    CaptureLock(const CaptureLock&) = delete;
    CaptureLock& operator=(const CaptureLock&) = delete;
    ~CaptureLock();

private:
    explicit CaptureLock(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor = -1;
};

} // namespace zv
