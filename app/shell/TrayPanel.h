#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSystemTrayIcon>
#include <functional>

class QScreen;

// The tray icon ("cube.transparent") and the panel it opens. A click on the icon opens the panel
// as a frameless popup next to the icon, which closes again when it loses focus or on Escape. Where
// the desktop has no system tray, the panel is a normal window instead, shown at start.
namespace zv {

class MenuBarView;

// Where the popup goes: below an icon in the upper half of the screen, above one in the lower
// half, centred on it and kept inside the screen. Without a known icon place, the top right
// corner.
QPoint popupPosition(const QRect& icon, const QSize& panel, const QRect& screen);
// The height the popup has there without covering the icon's row: what the screen leaves on the
// icon's side of it.
int popupRoom(const QRect& icon, const QRect& screen);

class TrayPanel : public QObject {
    Q_OBJECT
public:
    enum class Mode { tray, window };

    // Takes the panel over. The mode is the desktop's: tray when it has a system tray.
    explicit TrayPanel(MenuBarView* panel, QObject* parent = nullptr);
    TrayPanel(MenuBarView* panel, Mode mode, QObject* parent = nullptr);
    ~TrayPanel() override;

    Mode mode() const { return m_mode; }
    MenuBarView* panel() const { return m_panel; }
    QSystemTrayIcon* trayIcon() const { return m_icon; }

    // Shows the icon, or the panel window when there is no tray; announces the first showing.
    void show();
    void openPanel();
    // Hides the popup; the panel window of a desktop without tray stays.
    void dismissPopup();
    // Where the icon sits on the screen: the tray's own answer unless a test, whose desktop has
    // no tray, says otherwise.
    void setIconPlace(std::function<QRect()> place) { m_iconPlace = std::move(place); }

signals:
    // The icon (or, without a tray, the panel window) has shown for the first time.
    void iconShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    // The screen the popup opens on: the icon's, else the pointer's.
    QScreen* iconScreen() const;
    // Puts the popup beside the icon, inside that screen.
    void placePopup();

    MenuBarView* m_panel;
    Mode m_mode;
    QSystemTrayIcon* m_icon = nullptr;
    std::function<QRect()> m_iconPlace;
    bool m_shown = false;
    // When the popup last closed on losing focus to a press on the icon: the click that caused
    // it must not open the popup again at once.
    QElapsedTimer m_sinceFocusLost;
};

} // namespace zv
