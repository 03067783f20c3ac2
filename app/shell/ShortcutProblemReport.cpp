#include "app/shell/ShortcutProblemReport.h"

#include "app/platform/GlobalShortcuts.h"
#include "app/platform/Notifier.h"

namespace zv {

void reportShortcutProblems(GlobalShortcuts& shortcuts, Notifier& notifier) {
    // Told once the event loop runs: the shortcuts are grabbed while the application starts,
    // before its tray icon shows, and where no notification service answers, the message is a
    // balloon on that icon.
    QObject::connect(
        &shortcuts, &GlobalShortcuts::problem, &shortcuts,
        [&notifier](const QString& message) {
            notifier.notify(QStringLiteral("Shortcut Unavailable"), message);
        },
        Qt::QueuedConnection);
}

} // namespace zv
