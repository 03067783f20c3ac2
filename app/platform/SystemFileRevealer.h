#pragma once

#include "app/platform/FileRevealer.h"
#include "app/platform/ProgramInvocation.h"

#include <QDBusConnection>
#include <functional>

namespace zv {

// Folders open with xdg-open on Linux and open on macOS, the path always one argument. A file is
// shown selected through the freedesktop file-manager service (org.freedesktop.FileManager1
// ShowItems) on the session bus, or "open -R" on macOS; when the desktop has no such service, or
// it refuses, the file's folder opens instead. When the folder cannot be opened either (no file
// manager at all), the failure report is called, so the user hears of it.
class SystemFileRevealer : public FileRevealer {
public:
    // Starts a program without waiting for it, then calls finished with whether it did its job
    // (started and ended well) from the event loop; tests record instead.
    using Launcher =
        std::function<void(const ProgramInvocation&, std::function<void(bool opened)> finished)>;
    // Told the folder that could not be opened.
    using FailureReport = std::function<void(const QString& folder)>;

    // bus: the session bus in the application, a private bus in tests.
    explicit SystemFileRevealer(QDBusConnection bus = QDBusConnection::sessionBus(),
                                Launcher launch = start);

    // The application's one revealer, so every "Show in Files" reports a failure the same way.
    static SystemFileRevealer& shared();

    void setFailureReport(FailureReport report) { m_report = std::move(report); }

    void revealFolder(const QString& folder) override;
    // Asynchronous: the fallback, if it is needed, comes on this thread's event loop.
    void revealFile(const QString& file) override;

    static void start(const ProgramInvocation& invocation,
                      std::function<void(bool opened)> finished);

private:
    QDBusConnection m_bus;
    Launcher m_launch;
    FailureReport m_report;
};

ProgramInvocation revealInvocation(const QString& folder);

} // namespace zv
