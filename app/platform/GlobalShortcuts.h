#pragma once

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
// release, on the main thread.
namespace zv {

struct Shortcut {
    int carbonKeyCode = 0;
    int carbonModifiers = 0;
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

class GlobalShortcuts : public QObject {
    Q_OBJECT
public:
    // Reads and writes the given store.
    explicit GlobalShortcuts(std::unique_ptr<QSettings> store, QObject* parent = nullptr);
    ~GlobalShortcuts() override;

    // Makes the name known; when the store holds nothing for it, the default is written at once.
    void declare(const QString& name, Shortcut defaultShortcut);

    // The name's shortcut; none when it was cleared or its entry cannot be read as a shortcut.
    std::optional<Shortcut> shortcut(const QString& name) const;

    // Records (or clears, with none) the name's shortcut: stored at once, grabbed again, and
    // shortcutChanged emitted.
    void setShortcut(const QString& name, std::optional<Shortcut> shortcut);

    // Runs handler on the main thread whenever the name's current shortcut is released.
    void onKeyUp(const QString& name, std::function<void()> handler);

    // The shortcut in this platform's words, e.g. "Ctrl+Shift+L".
    static QString displayText(const Shortcut& shortcut);

signals:
    void shortcutChanged(const QString& name);
    // A shortcut could not be grabbed, or global shortcuts are not available in this session;
    // the text says which and why, in one line.
    void problem(const QString& message);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zv
