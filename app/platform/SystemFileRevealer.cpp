#include "app/platform/SystemFileRevealer.h"

#include <QProcess>

namespace zv {

ProgramInvocation revealInvocation(const QString& folder) {
#ifdef Q_OS_MACOS
    return {QStringLiteral("/usr/bin/open"), {folder}};
#else
    return {QStringLiteral("xdg-open"), {folder}};
#endif
}

void SystemFileRevealer::revealFolder(const QString& folder) {
    const ProgramInvocation invocation = revealInvocation(folder);
    QProcess::startDetached(invocation.program, invocation.arguments);
}

} // namespace zv
