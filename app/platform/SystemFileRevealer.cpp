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

SystemFileRevealer::SystemFileRevealer(QDBusConnection bus, Launcher launch)
    : m_bus(std::move(bus)), m_launch(std::move(launch)) {}

void SystemFileRevealer::startDetached(const ProgramInvocation& invocation) {
    QProcess::startDetached(invocation.program, invocation.arguments);
}

void SystemFileRevealer::revealFolder(const QString& folder) {
    m_launch(revealInvocation(folder));
}

void SystemFileRevealer::revealFile(const QString& file) {
#ifdef Q_OS_MACOS
    m_launch({QStringLiteral("/usr/bin/open"), {QStringLiteral("-R"), file}});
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
                     [launch = m_launch, folder](QDBusPendingCallWatcher* self) {
                         if (self->isError())
                             launch(revealInvocation(folder));
                         self->deleteLater();
                     });
#endif
}

} // namespace zv
