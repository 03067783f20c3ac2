#pragma once

#include "app/platform/FileRevealer.h"
#include "app/platform/ProgramInvocation.h"

#include <QDBusConnection>
#include <functional>

namespace zv {

// Folders open with xdg-open on Linux and open on macOS, the path always one argument. A file is
// shown selected through the freedesktop file-manager service (org.freedesktop.FileManager1
// ShowItems) on the session bus, or "open -R" on macOS; when the desktop has no such service, or
// it refuses, the file's folder opens instead.
class SystemFileRevealer : public FileRevealer {
public:
    using Launcher = std::function<void(const ProgramInvocation&)>;

    // bus: the session bus in the application, a private bus in tests. launch starts a program
    // without waiting for it; tests record instead.
    explicit SystemFileRevealer(QDBusConnection bus = QDBusConnection::sessionBus(),
                                Launcher launch = startDetached);

    void revealFolder(const QString& folder) override;
    // Asynchronous: the fallback, if it is needed, comes on this thread's event loop.
    void revealFile(const QString& file) override;

    static void startDetached(const ProgramInvocation& invocation);

private:
    QDBusConnection m_bus;
    Launcher m_launch;
};

ProgramInvocation revealInvocation(const QString& folder);

} // namespace zv
