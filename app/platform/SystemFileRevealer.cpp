#include "app/platform/SystemFileRevealer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace zv {
namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");

} // namespace

ProgramInvocation revealInvocation(const QString& folder) {
#ifdef Q_OS_MACOS
    return {QStringLiteral("/usr/bin/open"), {folder}};
#else
    return {QStringLiteral("xdg-open"), {folder}};
#endif
}

namespace {

// Opens the folder; a failure goes to the report, which is copied into the call: the revealer may
// be gone when the launcher answers.
void openFolder(const SystemFileRevealer::Launcher& launch,
                const SystemFileRevealer::FailureReport& report, const QString& folder) {
    launch(revealInvocation(folder), [report, folder](bool opened) {
        if (!opened && report)
            report(folder);
    });
}

} // namespace

SystemFileRevealer& SystemFileRevealer::shared() {
    // Never destroyed, like the shared services that hold it.
    static SystemFileRevealer* const instance = new SystemFileRevealer;
    return *instance;
}

SystemFileRevealer::SystemFileRevealer(QDBusConnection bus, Launcher launch)
    : m_bus(std::move(bus)), m_launch(std::move(launch)) {}

void SystemFileRevealer::start(const ProgramInvocation& invocation,
                               std::function<void(bool opened)> finished) {
    // Not detached, so its end tells whether a file manager took the folder (xdg-open ends with a
    // non-zero status when none can). It is never stopped: a file manager it runs may stay.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
                     [process, finished](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         finished(status == QProcess::NormalExit && code == 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, finished](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         finished(false);
                     });
    process->start(invocation.program, invocation.arguments);
}

void SystemFileRevealer::revealFolder(const QString& folder) {
    openFolder(m_launch, m_report, folder);
}

void SystemFileRevealer::revealFile(const QString& file) {
#ifdef Q_OS_MACOS
    m_launch({QStringLiteral("/usr/bin/open"), {QStringLiteral("-R"), file}},
             [report = m_report, file](bool opened) {
                 if (!opened && report)
                     report(QFileInfo(file).absolutePath());
             });
#else
    const QString folder = QFileInfo(file).absolutePath();
    if (!m_bus.isConnected()) {
        revealFolder(folder);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("ShowItems"));
    // A file URL keeps any character of the name intact; no startup id to hand over.
    call << QStringList{QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString()}
         << QString();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call));
    // The revealer may be gone when the answer comes; the launcher is copied into the call.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [launch = m_launch, report = m_report, folder](QDBusPendingCallWatcher* self) {
                         if (self->isError())
                             openFolder(launch, report, folder);
                         self->deleteLater();
                     });
#endif
}

} // namespace zv
