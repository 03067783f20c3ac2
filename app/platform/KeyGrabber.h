#pragma once

#include "app/platform/Shortcut.h"

#include <QObject>
#include <QString>
#include <optional>

// Takes keys for the whole desktop, so that their presses reach this application whichever
// window has the focus. GlobalShortcuts decides which keys; this only grabs and reports.
namespace zv {

class KeyGrabber : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Takes the key; the reason in one line when it cannot be had (another program holds it, the
    // key has no place on this keyboard).
    virtual std::optional<QString> grab(const Shortcut& shortcut) = 0;
    virtual void ungrab(const Shortcut& shortcut) = 0;

signals:
    // A grabbed key was released (auto-repeat left out), on the main thread.
    void released(const zv::Shortcut& shortcut);
};

} // namespace zv
