#pragma once

#include "app/capture/CaptureSettings.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>

// Two-way bindings of the settings tabs' controls: the user's change is written at once (a text
// field at every keystroke), and a change made anywhere else shows in the control at once.
// Controls are refreshed with their signals blocked, so showing a value never writes it back.
namespace zv {

using SettingsSignal = void (CaptureSettings::*)();

template <typename Read, typename Write>
void bindToggle(QAbstractButton* toggle, CaptureSettings& settings, Read read, Write write,
                SettingsSignal changed) {
    toggle->setCheckable(true);
    auto refresh = [toggle, &settings, read] {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked((settings.*read)());
    };
    refresh();
    QObject::connect(&settings, changed, toggle, refresh);
    QObject::connect(toggle, &QAbstractButton::toggled, &settings,
                     [&settings, write](bool on) { (settings.*write)(on); });
}

template <typename Read, typename Write>
void bindText(QLineEdit* field, CaptureSettings& settings, Read read, Write write,
              SettingsSignal changed) {
    auto refresh = [field, &settings, read] {
        const QString stored = (settings.*read)();
        // Leaves the field alone while it already shows the value, so the cursor stays put.
        if (field->text() != stored) {
            const QSignalBlocker blocker(field);
            field->setText(stored);
        }
    };
    refresh();
    QObject::connect(&settings, changed, field, refresh);
    QObject::connect(field, &QLineEdit::textEdited, &settings,
                     [&settings, write](const QString& text) { (settings.*write)(text); });
}

} // namespace zv
