#include "app/shell/TrayPanel.h"

#include "app/shell/MenuBarView.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

namespace zv {

namespace {

// A click on the icon this soon after the popup closed on losing focus is the click that closed it.
constexpr qint64 kReopenGuardMs = 300;
constexpr int kGap = 4;

} // namespace

QPoint popupPosition(const QRect& icon, const QSize& panel, const QRect& screen) {
    QPoint place;
    if (!icon.isValid() || icon.isEmpty()) {
        place = QPoint(screen.right() + 1 - panel.width() - kGap, screen.top() + kGap);
    } else {
        const int x = icon.center().x() - panel.width() / 2;
        const bool upperHalf = icon.center().y() < screen.center().y();
        const int y = upperHalf ? icon.bottom() + 1 + kGap : icon.top() - kGap - panel.height();
        place = QPoint(x, y);
    }
    place.setX(std::clamp(place.x(), screen.left(),
                          std::max(screen.left(), screen.right() + 1 - panel.width())));
    place.setY(std::clamp(place.y(), screen.top(),
                          std::max(screen.top(), screen.bottom() + 1 - panel.height())));
    return place;
}

int popupRoom(const QRect& icon, const QRect& screen) {
    if (!icon.isValid() || icon.isEmpty())
        return screen.height() - 2 * kGap;
    const bool upperHalf = icon.center().y() < screen.center().y();
    return upperHalf ? screen.bottom() + 1 - (icon.bottom() + 1 + kGap) - kGap
                     : icon.top() - kGap - (screen.top() + kGap);
}

TrayPanel::TrayPanel(MenuBarView* panel, QObject* parent)
    : TrayPanel(panel, QSystemTrayIcon::isSystemTrayAvailable() ? Mode::tray : Mode::window,
                parent) {}

TrayPanel::TrayPanel(MenuBarView* panel, Mode mode, QObject* parent)
    : QObject(parent), m_panel(panel), m_mode(mode) {
    if (m_mode == Mode::tray) {
        m_panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        m_panel->installEventFilter(this);
        m_icon = new QSystemTrayIcon(
            systemSymbol(QStringLiteral("cube.transparent"), SymbolColor::primary), this);
        m_icon->setToolTip(QStringLiteral("Zelo Vantis"));
        m_iconPlace = [icon = m_icon] {
            return icon->geometry();
        };
        connect(m_icon, &QSystemTrayIcon::activated, this, &TrayPanel::iconActivated);
    } else {
        m_panel->setWindowFlags(Qt::Window);
    }
    m_panel->setWindowIcon(systemSymbol(QStringLiteral("cube.transparent"), SymbolColor::accent));
}

TrayPanel::~TrayPanel() {
    delete m_panel;
}

void TrayPanel::show() {
    if (m_mode == Mode::tray)
        m_icon->show();
    else
        openPanel();
    if (!m_shown) {
        m_shown = true;
        emit iconShown();
    }
}

void TrayPanel::openPanel() {
    // The panel is held to the height of the screen it opens on, on its icon's side, before it
    // is placed there; it keeps to that room whenever what it holds changes.
    if (m_mode == Mode::tray) {
        if (QScreen* screen = iconScreen()) {
            m_panel->setScreen(screen);
            m_panel->setRoom(popupRoom(m_iconPlace(), screen->availableGeometry()));
        }
    }
    m_panel->keepOnScreen();
    m_panel->adjustSize();
    if (m_mode == Mode::tray)
        placePopup();
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

QScreen* TrayPanel::iconScreen() const {
    const QRect icon = m_iconPlace();
    QScreen* screen = QGuiApplication::screenAt(icon.isValid() ? icon.center() : QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

void TrayPanel::placePopup() {
    if (const QScreen* screen = iconScreen())
        m_panel->move(popupPosition(m_iconPlace(), m_panel->size(), screen->availableGeometry()));
}

void TrayPanel::dismissPopup() {
    if (m_mode == Mode::tray)
        m_panel->hide();
}

void TrayPanel::iconActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
        return;
    if (m_panel->isVisible()) {
        m_panel->hide();
        return;
    }
    if (m_sinceFocusLost.isValid() && m_sinceFocusLost.elapsed() < kReopenGuardMs)
        return;
    openPanel();
}

bool TrayPanel::eventFilter(QObject* watched, QEvent* event) {
    // Escape closes the popup as it closes a menu; it comes here only when no control of the panel
    // took it (an open picker or a recorder listening for keys keeps it for itself).
    if (watched == m_panel && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        m_panel->hide();
        m_sinceFocusLost.invalidate();
        return true;
    }
    // A panel that grows or shrinks while open (a failure arrives, a banner goes) keeps its side
    // of the icon and stays on the screen.
    if (watched == m_panel && event->type() == QEvent::Resize && m_mode == Mode::tray &&
        m_panel->isVisible())
        placePopup();
    if (watched == m_panel && event->type() == QEvent::WindowDeactivate && m_panel->isVisible()) {
        // The panel's own menus and pickers, and a folder chooser it runs, take the focus
        // without closing it.
        if (!QApplication::activePopupWidget() && !m_panel->isRunningPanel()) {
            m_panel->hide();
            // Only a press on the icon itself can be the click that took the focus; any other
            // cause (a click elsewhere, a window of ours in front, hiding) must leave the next
            // click on the icon to open the panel, however soon it comes.
            if (m_iconPlace().contains(QCursor::pos()))
                m_sinceFocusLost.start();
            else
                m_sinceFocusLost.invalidate();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zv
