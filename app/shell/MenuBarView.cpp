#include "app/shell/MenuBarView.h"

#include "app/capture/CaptureService.h"
#include "app/platform/PlainText.h"
#include "app/resolve/PluginManager.h"
#include "app/shell/MenuBarSettingsArea.h"
#include "app/shell/PanelBanner.h"
#include "app/shell/PanelStyle.h"
#include "app/shell/SpinnerIndicator.h"
#include "app/windows/widgets/ProminentButton.h"
#include "app/windows/widgets/ShortcutRecorder.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zv {

namespace {

constexpr int kPanelWidth = 500;
constexpr int kPadding = 12;
// Room kept free on the screen's height: a window's title bar and frame, or the popup's gaps.
constexpr int kScreenAllowance = 48;
// A banner shows at least this many lines of its text however small the screen.
constexpr int kFewestBannerLines = 3;
// The settings area shows at least this much of itself (a row of fields and a bit of the next)
// however small the screen; the rest scrolls.
constexpr int kFewestSettingsHeight = 120;

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QPushButton* captionButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setFont(panelStyle::captionFont());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

MenuBarView::MenuBarView(const Services& services, QString version, QString homeDirectory,
                         const PlatformWords& words, QWidget* parent)
    : QWidget(parent), m_services(services), m_appVersion(std::move(version)), m_words(words) {
    setWindowTitle(QStringLiteral("Zelo Vantis"));
    setFixedWidth(kPanelWidth);

    m_pluginBanner = new PanelBanner;
    m_captureBanner = new PanelBanner;
    m_settingsArea =
        new MenuBarSettingsArea(m_services.settings, m_services.panels, std::move(homeDirectory));
    // On a small screen the settings scroll, so the capture buttons and the bottom row stay on it.
    m_settingsScroll = panelStyle::verticalScrollArea(m_settingsArea);
    m_settingsScroll->setFixedHeight(settingsHeight());
    // The hint and the refusals under the preview come and go with the settings; a banner's text
    // takes its height once the banner has its width.
    for (QWidget* part :
         {static_cast<QWidget*>(m_settingsArea), static_cast<QWidget*>(m_pluginBanner),
          static_cast<QWidget*>(m_captureBanner)})
        part->installEventFilter(this);
    m_captureButton = makeCaptureButton(
        QStringLiteral("camera.fill"), QStringLiteral("Capture LUT"), QStringLiteral("captureLut"));
    m_customExportButton =
        makeCaptureButton(QStringLiteral("square.and.arrow.up"), QStringLiteral("Custom Export"),
                          QStringLiteral("customExport"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(12);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(makeHeader());
    layout->addWidget(m_pluginBanner);
    layout->addWidget(m_captureBanner);
    layout->addWidget(divider());
    layout->addWidget(m_settingsScroll);
    layout->addWidget(divider());
    layout->addWidget(m_captureButton);
    layout->addWidget(m_customExportButton);
    layout->addWidget(divider());
    layout->addWidget(makeBottomRow());
    // The panel's fixed width: the layout sizes the window to its content, so the content is held
    // to the width inside the padding.
    layout->addStrut(kPanelWidth - 2 * kPadding);

    connect(m_captureButton, &QPushButton::clicked, this, &MenuBarView::captureRequested);
    connect(m_customExportButton, &QPushButton::clicked, this, &MenuBarView::openCustomExport);
    connect(m_pluginBanner, &PanelBanner::buttonClicked, this,
            [this] { emit installPluginRequested(); });
    connect(m_captureBanner, &PanelBanner::buttonClicked, this,
            [this] { m_services.captureService.setState(CaptureState::idle()); });

    connect(&m_services.captureService, &CaptureService::stateChanged, this, &MenuBarView::refresh);
    connect(&m_services.captureService, &CaptureService::lastCapturedFileChanged, this,
            &MenuBarView::refresh);
    connect(&m_services.pluginManager, &PluginManager::changed, this, &MenuBarView::refresh);
    refresh();
}

QWidget* MenuBarView::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 4);
    row->addWidget(
        panelStyle::symbolLabel(QStringLiteral("cube.transparent.fill"), SymbolColor::accent, 18));
    auto* title = new QLabel(QStringLiteral("Zelo Vantis"));
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    row->addWidget(title);
    m_version = panelStyle::captionLabel(QString());
    row->addWidget(m_version);
    row->addStretch();
    m_dot = panelStyle::symbolLabel(QStringLiteral("circle.fill"), SymbolColor::grey, 8);
    m_spinner = new SpinnerIndicator;
    m_statusSymbol = new QLabel;
    row->addWidget(m_dot);
    row->addWidget(m_spinner);
    row->addWidget(m_statusSymbol);
    return header;
}

QPushButton* MenuBarView::makeCaptureButton(const QString& symbol, const QString& text,
                                            const QString& shortcutName) {
    auto* button = new QPushButton;
    button->setAutoDefault(false);
    button->setMinimumHeight(34);
    button->setAccessibleName(text);
    makeProminent(button);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(10, 3, 4, 3);
    // The label's symbol and text are drawn on the accent fill, as the button's own text would be.
    auto* icon = new QLabel;
    const qreal ratio = icon->devicePixelRatioF();
    QPixmap white = systemSymbolPixmap(symbol, QSize(16, 16) * ratio, Qt::white);
    white.setDevicePixelRatio(ratio);
    icon->setPixmap(white);
    icon->setFixedSize(16, 16);
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("QLabel { color: white; }"
                                        "QLabel:disabled { color: rgba(255, 255, 255, 70%); }"));
    for (QWidget* passive : {static_cast<QWidget*>(icon), static_cast<QWidget*>(label)})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* recorder = new ShortcutRecorder(m_services.shortcuts, shortcutName);
    recorder->setRestingWidth(100);
    row->addWidget(icon);
    row->addWidget(label);
    row->addStretch();
    row->addWidget(recorder);
    return button;
}

QWidget* MenuBarView::makeBottomRow() {
    auto* bottom = new QWidget;
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    m_settingsButton = panelStyle::symbolButton(QStringLiteral("gear"), QString());
    m_settingsButton->setAccessibleName(QStringLiteral("Settings"));
    m_pluginMenuButton =
        panelStyle::symbolButton(QStringLiteral("puzzlepiece.extension"), QString());
    m_pluginMenuButton->setAccessibleName(QStringLiteral("OFX Plugin"));
    m_pluginMenu = new QMenu(m_pluginMenuButton);
    m_pluginMenuButton->setMenu(m_pluginMenu);
    m_pluginMenuButton->setPopupMode(QToolButton::InstantPopup);
    m_showLastCapture = captionButton(m_words.showInFileManager);
    m_quit = captionButton(QStringLiteral("Quit"));
    row->addWidget(m_settingsButton);
    row->addWidget(m_pluginMenuButton);
    row->addStretch();
    row->addWidget(m_showLastCapture);
    row->addWidget(m_quit);

    connect(m_settingsButton, &QToolButton::clicked, this, &MenuBarView::openSettings);
    connect(m_showLastCapture, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<QString> file = m_services.captureService.lastCapturedFile())
            emit showLastCaptureRequested(*file);
    });
    connect(m_quit, &QAbstractButton::clicked, this, &MenuBarView::quitRequested);
    return bottom;
}

MenuBarContent MenuBarView::content() const {
    MenuBarInputs inputs;
    inputs.state = m_services.captureService.state();
    inputs.lastCapturedFile = m_services.captureService.lastCapturedFile();
    inputs.isPluginInstalled = m_services.pluginManager.isPluginInstalled();
    inputs.installError = m_services.pluginManager.installError();
    inputs.version = m_appVersion;
    inputs.canCheckForUpdates = m_canCheckForUpdates;
    return menuBarContent(inputs, m_words);
}

void MenuBarView::setCanCheckForUpdates(bool can) {
    m_canCheckForUpdates = can;
    refresh();
}

QWidget* MenuBarView::indicator() const {
    if (!m_spinner->isHidden())
        return m_spinner;
    return m_dot->isHidden() ? m_statusSymbol : m_dot;
}

bool MenuBarView::isRunningPanel() const {
    return m_settingsArea->isRunningPanel();
}

void MenuBarView::showQuitPending() {
    m_quit->setText(QStringLiteral("Quits when the capture ends"));
    m_quit->setEnabled(false);
}

void MenuBarView::openSettings() {
    emit settingsRequested();
}

void MenuBarView::openCustomExport() {
    emit customExportRequested();
}

void MenuBarView::checkForUpdates() {
    emit checkForUpdatesRequested();
}

void MenuBarView::refresh() {
    const MenuBarContent shown = content();
    m_version->setText(shown.appVersion);

    using Kind = StatusIndicatorContent::Kind;
    m_dot->setVisible(shown.indicator.kind == Kind::dot);
    m_spinner->setVisible(shown.indicator.kind == Kind::spinner);
    m_statusSymbol->setVisible(shown.indicator.kind == Kind::symbol);
    if (shown.indicator.kind == Kind::symbol)
        panelStyle::setSymbol(m_statusSymbol, shown.indicator.symbol, shown.indicator.color, 16);
    m_statusSymbol->setToolTip(plainToolTip(shown.indicator.toolTip));

    m_pluginBanner->setContent(shown.pluginBanner);
    m_captureBanner->setContent(shown.captureBanner);
    m_captureButton->setEnabled(shown.captureButtonsEnabled);
    m_customExportButton->setEnabled(shown.captureButtonsEnabled);

    m_pluginMenu->clear();
    for (const PluginMenuItem& item : shown.pluginMenu) {
        if (item.kind == PluginMenuItem::Kind::separator) {
            m_pluginMenu->addSeparator();
            continue;
        }
        QAction* action = m_pluginMenu->addAction(item.text);
        if (!item.symbol.isEmpty())
            action->setIcon(systemSymbol(item.symbol, SymbolColor::green));
        if (item.kind == PluginMenuItem::Kind::label) {
            action->setEnabled(false);
            continue;
        }
        action->setEnabled(item.enabled);
        switch (item.action) {
        case PluginMenuItem::Action::showPluginsFolder:
            connect(action, &QAction::triggered, this, &MenuBarView::showPluginsFolderRequested);
            break;
        case PluginMenuItem::Action::installPlugin:
            connect(action, &QAction::triggered, this, &MenuBarView::installPluginRequested);
            break;
        case PluginMenuItem::Action::checkForUpdates:
            connect(action, &QAction::triggered, this, &MenuBarView::checkForUpdates);
            break;
        case PluginMenuItem::Action::none:
            break;
        }
    }

    m_showLastCapture->setVisible(shown.showLastCaptureText.has_value());
    keepOnScreen();
}

void MenuBarView::showEvent(QShowEvent* event) {
    // The popup may open on another screen than the one it was last laid out for.
    keepOnScreen();
    QWidget::showEvent(event);
}

bool MenuBarView::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_settingsArea || watched == m_pluginBanner || watched == m_captureBanner) &&
        event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &MenuBarView::keepOnScreen, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void MenuBarView::setRoom(int height) {
    m_room = height;
    keepOnScreen();
}

int MenuBarView::settingsHeight() const {
    const int width = kPanelWidth - 2 * kPadding;
    return m_settingsArea->hasHeightForWidth() ? m_settingsArea->heightForWidth(width)
                                               : m_settingsArea->sizeHint().height();
}

void MenuBarView::keepOnScreen() {
    // The panel is held to the height of the screen it opens on, whatever it holds: a banner can
    // hold a failure of a hundred lines, and the settings area alone is taller than a small
    // screen leaves. What the header, the capture buttons and the bottom row leave is shared
    // evenly by the banners' texts and the settings area, each scrolling beyond its share and a
    // part that needs less leaving the rest to the others, so Capture, Custom Export, the gear
    // and Quit stay on the screen.
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    struct Part {
        PanelBanner* banner; // none: the settings area
        int whole;
        int fewest;
    };
    QList<Part> parts;
    const int fewestLines =
        kFewestBannerLines * QFontMetrics(panelStyle::captionFont()).lineSpacing();
    int shown = 0;
    for (PanelBanner* banner : {m_pluginBanner, m_captureBanner}) {
        if (banner->isHidden())
            continue;
        const int whole = banner->wholeTextHeight();
        parts.append({banner, whole, std::min(whole, fewestLines)});
        shown += banner->textHeight();
        // The panel's layout keeps the banner's last height until told: a banner whose text was
        // just wrapped at its width would count with the height it had before.
        banner->updateGeometry();
    }
    const int settingsWhole = settingsHeight();
    parts.append({nullptr, settingsWhole, std::min(settingsWhole, kFewestSettingsHeight)});
    shown += m_settingsScroll->minimumHeight();

    layout()->invalidate();
    const int rest = layout()->totalSizeHint().height() - shown;
    int left = m_room.value_or(shownOn->availableGeometry().height() - kScreenAllowance) - rest;
    std::sort(parts.begin(), parts.end(),
              [](const Part& a, const Part& b) { return a.whole < b.whole; });
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        const int share = left / static_cast<int>(parts.size() - i);
        const int given = std::min(part.whole, std::max(part.fewest, share));
        if (part.banner)
            part.banner->setMaximumTextHeight(given);
        else
            m_settingsScroll->setFixedHeight(given);
        left -= given;
    }
}

} // namespace zv
