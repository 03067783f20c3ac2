#pragma once

#include "app/windows/WindowServices.h"

#include <QWidget>

// The first-run setup wizard: eight steps from the prerequisites to a page of tips.
namespace zv {

class SetupWizardView : public QWidget {
    Q_OBJECT
public:
    explicit SetupWizardView(const WindowServices& services, QWidget* parent = nullptr);

private:
    WindowServices m_services;
};

} // namespace zv
