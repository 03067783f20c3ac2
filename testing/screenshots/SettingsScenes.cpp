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

// Names as users paste them: one far too long for its row, which is the active preset, and one
// with line breaks and a tab.
QWidget* presetsWithUnrulyNames(ScreenshotContext& c) {
    fillPresets(c.settings());
    QList<zv::NamingPreset> presets = c.settings().savedPresets();
    presets[0].name = QStringLiteral("Feature Dailies for the night shift, reel one to six, ") +
                      QStringLiteral("graded under the show LUT with the client's notes applied");
    presets[1].name = QStringLiteral("Commercial\nSpot\r\nthirty\tseconds");
    c.settings().setSavedPresets(presets);
    c.settings().setSelectedPresetId(presets[0].id);
    auto* view = new zv::SettingsView(c.services());
    view->tabs()->setCurrentIndex(2);
    view->presetsTab()->selectPreset(presets[1].id);
    return view;
}

const bool registered = registerScreenshotScenes({
    {QStringLiteral("settings-general"), tab(0)},
    {QStringLiteral("settings-general-end"), tab(0, false, true)},
    {QStringLiteral("settings-lut"), tab(1)},
    {QStringLiteral("settings-lut-end"), tab(1, false, true)},
    {QStringLiteral("settings-presets"), tab(2, true)},
    {QStringLiteral("settings-presets-end"), tab(2, true, true)},
    {QStringLiteral("settings-presets-unruly-names"), presetsWithUnrulyNames},
    {QStringLiteral("settings-shortcuts"), tab(3)},
    {QStringLiteral("settings-about"), tab(4)},
});

} // namespace
