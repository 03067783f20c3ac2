#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Whether the OFX plug-in is installed, the button that installs it, and the last install error.
namespace zv {

class PluginManager;

class PluginStep : public QWidget {
    Q_OBJECT
public:
    explicit PluginStep(PluginManager& pluginManager, QWidget* parent = nullptr);

private:
    void refresh();

    PluginManager& m_pluginManager;
    QLabel* m_icon = nullptr;
    QWidget* m_installed = nullptr;
    QLabel* m_explanation = nullptr;
    QPushButton* m_install = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace zv
