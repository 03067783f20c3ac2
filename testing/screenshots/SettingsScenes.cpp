// The settings window, one picture per tab, over the demo settings; the Presets tab with a few
// presets, the active one marked and another selected in the editor.
#include "app/windows/settings/PresetsTab.h"
#include "app/windows/settings/SettingsView.h"
#include "testing/screenshots/ScreenshotScene.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

namespace {

void fillPresets(zv::CaptureSettings& settings) {
    const QList<zv::NamingPreset> presets{
        {QUuid::createUuid(), QStringLiteral("Feature Dailies"),
         QStringLiteral("{show}_{idt}-{odt}_{note}_{version}"), QStringLiteral("NightShift"),
         QStringLiteral("ARRI"), QStringLiteral("Rec709"), QStringLiteral("Day")},
        {QUuid::createUuid(),
         QStringLiteral("Commercial"),
         QStringLiteral("{show}_{date}_{version}"),
         QStringLiteral("Spot"),
         {},
         {},
         {}},
        {QUuid::createUuid(),
         QStringLiteral("Look Dev"),
         QStringLiteral("{note}_{time}"),
         {},
         {},
         {},
         QStringLiteral("Warm")},
    };
    settings.setSavedPresets(presets);
    settings.setSelectedPresetId(presets[0].id);
    settings.setExportDrx(true);
    settings.setDrxOutputDirectory(QStringLiteral("/home/colourist/DRX/Feature"));
    settings.setLutTitle(QStringLiteral("NightShift Show LUT"));
    settings.setLutDescription(QStringLiteral("{show} {version}"));
}

// The tab at index; selectPreset selects the second preset as a click would, toEnd scrolls the tab
// to its last section once it is laid out.
std::function<QWidget*(ScreenshotContext&)> tab(int index, bool selectPreset = false,
                                                bool toEnd = false) {
    return [index, selectPreset, toEnd](ScreenshotContext& c) -> QWidget* {
        fillPresets(c.settings());
        auto* view = new zv::SettingsView(c.services());
        view->tabs()->setCurrentIndex(index);
        if (selectPreset) {
            view->presetsTab()->selectPreset(c.settings().savedPresets().at(1).id);
        }
        if (toEnd) {
            auto* form = qobject_cast<QAbstractScrollArea*>(view->tabs()->currentWidget());
            QTimer::singleShot(0, form, [form] {
                form->verticalScrollBar()->setValue(form->verticalScrollBar()->maximum());
            });
        }
        return view;
    };
}

const bool registered = registerScreenshotScenes({
    {QStringLiteral("settings-general"), tab(0)},
    {QStringLiteral("settings-general-end"), tab(0, false, true)},
    {QStringLiteral("settings-lut"), tab(1)},
    {QStringLiteral("settings-lut-end"), tab(1, false, true)},
    {QStringLiteral("settings-presets"), tab(2, true)},
    {QStringLiteral("settings-presets-end"), tab(2, true, true)},
    {QStringLiteral("settings-shortcuts"), tab(3)},
    {QStringLiteral("settings-about"), tab(4)},
});

} // namespace
