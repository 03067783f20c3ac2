#include "app/windows/setup/SetupWizardView.h"

namespace zv {

SetupWizardView::SetupWizardView(const WindowServices& services, QWidget* parent)
    : QWidget(parent), m_services(services) {
    setWindowTitle(QStringLiteral("Setup"));
}

} // namespace zv
