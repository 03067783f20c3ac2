#pragma once

#include "app/capture/PreflightChoice.h"
#include "app/resolve/PreflightWarning.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the capture's two alerts say and offer, apart from how they are shown, so the words, the
// button order and the meaning of each button are tested without a display.
namespace zv {

struct AlertContent {
    QString messageText;
    QString informativeText;
    // Left to right as read; the first is the default.
    QStringList buttons;
    // The suppression checkbox's title; none: no checkbox.
    std::optional<QString> checkboxTitle;

    bool operator==(const AlertContent&) const = default;
};

// The most characters of one name (a file, a tool, a location, a node label) that an alert shows;
// a longer name is cut in the middle with "…".
inline constexpr qsizetype kLongestShownName = 255;

// Before an existing file is overwritten; filename includes ".cube".
AlertContent overwriteAlertContent(const QString& filename);
// Only the first button ("Overwrite") overwrites; any other answer, or none (-1), cancels.
bool overwriteChosen(int buttonIndex);

// A capture that could not put the grade back: what is left and what to do (the capture's failure
// text), with one button.
AlertContent cleanupFailureAlertContent(const QString& description);

// The preflight scan's findings, grouped by tier. "Auto-Disable & Capture" is offered only when no
// finding comes from the label check, which cannot tell which node to switch off.
AlertContent preflightAlertContent(const QList<PreflightWarning>& warnings);
// What a button of preflightAlertContent(warnings) means; any other answer, or none (-1), cancels.
PreflightChoice preflightChoiceForButton(const QList<PreflightWarning>& warnings, int buttonIndex);

} // namespace zv
