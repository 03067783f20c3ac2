/*
 * Wizard step for the OFX plug-in. The button calls installPlugin. Everything shown is redrawn by
 * refresh from PluginManager's state, once at construction and again each time the manager emits
 * changed. Installed shows a green icon and the installed line; not installed shows an orange
 * icon, the explanation and the button. The error caption is independent of both and shows
 * whenever installError has a value.
 */
#include "app/windows/setup/PluginStep.h"

#include "app/resolve/PluginManager.h"
#include "app/windows/setup/WizardLook.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

PluginStep::PluginStep(PluginManager& pluginManager, QWidget* parent)
    : QWidget(parent), m_pluginManager(pluginManager) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Left empty here; refresh sets its symbol and colour.
    m_icon = new QLabel;
    m_icon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);

    m_installed = new QWidget;
    m_installed->setObjectName(QStringLiteral("installedLabel"));
    auto* installedRow = new QHBoxLayout(m_installed);
    installedRow->setContentsMargins(0, 0, 0, 0);
    installedRow->addWidget(
        symbolLabel(QStringLiteral("checkmark.circle.fill"), 13, symbolColor(SymbolColor::green)));
    installedRow->addWidget(
        wizardLabel(QStringLiteral("OFX plugin is installed"),
                    {TextStyle::headline, symbolColor(SymbolColor::green), 0, false}));
    column->addWidget(m_installed, 0, Qt::AlignHCenter);

    m_explanation = wizardLabel(
        QStringLiteral("Install the OFX plugin so Vantis can communicate with Resolve."),
        {TextStyle::body, symbolColor(SymbolColor::secondary), 460});
    column->addWidget(m_explanation, 0, Qt::AlignHCenter);

    m_install = new QPushButton(QStringLiteral("Install OFX Plugin"));
    makeProminent(m_install);
    // The install runs to its end here, an administrator prompt included; the published state
    // redraws the step afterwards.
    connect(m_install, &QPushButton::clicked, this, [this] { m_pluginManager.installPlugin(); });
    column->addWidget(m_install, 0, Qt::AlignHCenter);

    m_error = wizardLabel(QString(), {TextStyle::caption, symbolColor(SymbolColor::red), 460});
    m_error->setObjectName(QStringLiteral("installError"));
    column->addWidget(m_error, 0, Qt::AlignHCenter);

    connect(&m_pluginManager, &PluginManager::changed, this, &PluginStep::refresh);
    refresh();
}

void PluginStep::refresh() {
    const bool installed = m_pluginManager.isPluginInstalled();
    setSymbol(m_icon, QStringLiteral("puzzlepiece.extension.fill"), 36,
              symbolColor(installed ? SymbolColor::green : SymbolColor::orange));
    // The installed line and the explanation with its button are mutually exclusive.
    m_installed->setVisible(installed);
    m_explanation->setVisible(!installed);
    m_install->setVisible(!installed);
    // An error still shows beside the installed line if the manager keeps reporting one.
    const std::optional<QString> error = m_pluginManager.installError();
    // value_or clears the old text once no error is reported.
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

} // namespace zv
