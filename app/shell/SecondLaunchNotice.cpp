#include "app/shell/SecondLaunchNotice.h"

#include "app/platform/MessageBoxContent.h"

namespace zv {

std::unique_ptr<QMessageBox> makeSecondLaunchBox(const QString& reason) {
    return makeMessageBox({QMessageBox::Warning,
                           QStringLiteral("Zelo Vantis"),
                           QStringLiteral("Zelo Vantis did not start."),
                           reason + QLatin1Char('.'),
                           {QStringLiteral("OK")},
                           std::nullopt});
}

} // namespace zv
