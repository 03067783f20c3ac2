#include "app/shell/ShortcutProblemReport.h"

#include "app/platform/GlobalShortcuts.h"
#include "app/platform/Notifier.h"

namespace zv {

void reportShortcutProblems(GlobalShortcuts& shortcuts, Notifier& notifier) {
    QObject::connect(&shortcuts, &GlobalShortcuts::problem, &shortcuts,
                     [&notifier](const QString& message) {
                         notifier.notify(QStringLiteral("Shortcut Unavailable"), message);
                     });
}

} // namespace zv
