#include "app/windows/settings/SettingsView.h"

namespace zv {

SettingsView::SettingsView(const WindowServices& services, QWidget* parent)
    : QWidget(parent), m_services(services) {
    setWindowTitle(QStringLiteral("Zelo Vantis Settings"));
}

} // namespace zv
