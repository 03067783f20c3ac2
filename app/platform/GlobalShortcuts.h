#pragma once

#include "app/platform/Shortcut.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

// System-wide keyboard shortcuts by name. Each name has one entry in the settings store, in the
// stored form the application has always used (compact JSON text with the macOS key code and the
// Carbon modifier bits; Boolean false once the user cleared it), so the store reads the same on
// every platform. On X11 the keys are grabbed for the whole desktop and a handler runs on key
// release, on the main thread, from the event loop (never inside another handler's call).
namespace zv {

class KeyGrabber;

class GlobalShortcuts : public QObject {
    Q_OBJECT
public:
    // Reads and writes the given store; grabs keys on the X display the application runs on,
    // when it runs on one.
    explicit GlobalShortcuts(std::unique_ptr<QSettings> store, QObject* parent = nullptr);
    // Grabs through the given grabber; none: global shortcuts are not available here, while
    // recording and storing still work.
    GlobalShortcuts(std::unique_ptr<QSettings> store, std::unique_ptr<KeyGrabber> grabber,
                    QObject* parent = nullptr);
    ~GlobalShortcuts() override;

    // Makes the name known; when the store holds nothing for it, the default is written at once.
    // title: what the user knows the shortcut by ("Capture LUT"); empty: the name itself.
    void declare(const QString& name, Shortcut defaultShortcut, const QString& title = {});

    // The title of another declared name that holds this shortcut now; none when no other does.
    // One key press must never start two things.
    std::optional<QString> heldByAnother(const Shortcut& shortcut, const QString& name) const;

    // The name's shortcut; none when it was cleared or its entry cannot be read as a shortcut.
    std::optional<Shortcut> shortcut(const QString& name) const;

    // Records (or clears, with none) the name's shortcut: stored at once, grabbed again, and
    // shortcutChanged emitted. A cleared name is stored as false so its default does not come
    // back.
    void setShortcut(const QString& name, std::optional<Shortcut> shortcut);

    // Runs handler on the main thread whenever the name's current shortcut is released. A later
    // handler for the same name replaces the earlier one.
    void onKeyUp(const QString& name, std::function<void()> handler);

    // While a recorder listens, no key is grabbed, so the keys being recorded reach it even when
    // they are a shortcut already.
    void setRecording(bool recording);

    // The shortcut in this platform's words, e.g. "Ctrl+Shift+L".
    static QString displayText(const Shortcut& shortcut);

    // The store's key of a name.
    static QString storeKey(const QString& name);

signals:
    void shortcutChanged(const QString& name);
    // A shortcut could not be grabbed, or global shortcuts are not available in this session;
    // the text says which and why, in one line.
    void problem(const QString& message);

private:
    void regrab(const QString& name);
    void released(const Shortcut& shortcut);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zv
