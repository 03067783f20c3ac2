#include "app/shell/PanelBanner.h"

#include "app/platform/PlainText.h"
#include "app/platform/ShortenedText.h"
#include "app/shell/PanelStyle.h"
#include "app/windows/widgets/ProminentButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace zv {

PanelBanner::PanelBanner(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    m_symbol = new QLabel;
    // Capture and installer messages quote file names and the colour application's texts.
    m_text = plainLabel();
    m_text->setFont(panelStyle::captionFont());
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The panel's width decides the text's, never the other way round.
    QSizePolicy followPanel = m_text->sizePolicy();
    followPanel.setHorizontalPolicy(QSizePolicy::Ignored);
    m_text->setSizePolicy(followPanel);
    m_text->installEventFilter(this);
    auto* install = new QPushButton(QStringLiteral("Install"));
    install->setAutoDefault(false);
    QFont small = install->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    install->setFont(small);
    makeProminent(install);
    auto* dismiss = new QToolButton;
    dismiss->setText(QStringLiteral("Dismiss"));
    dismiss->setAutoRaise(true);
    dismiss->setFont(panelStyle::captionFont());
    dismiss->setCursor(Qt::PointingHandCursor);
    m_install = install;
    m_dismiss = dismiss;
    row->addWidget(m_symbol);
    row->addWidget(m_text, 1);
    row->addWidget(m_install);
    row->addWidget(m_dismiss);
    connect(m_install, &QAbstractButton::clicked, this,
            [this] { emit buttonClicked(BannerContent::Button::install); });
    connect(m_dismiss, &QAbstractButton::clicked, this,
            [this] { emit buttonClicked(BannerContent::Button::dismiss); });
    setContent(std::nullopt);
}

QAbstractButton* PanelBanner::installButton() const {
    return m_install;
}

QAbstractButton* PanelBanner::dismissButton() const {
    return m_dismiss;
}

void PanelBanner::setContent(const std::optional<BannerContent>& content) {
    m_content = content;
    if (!content) {
        hide();
        return;
    }
    panelStyle::setSymbol(m_symbol, content->symbol, content->color, 16);
    showText();
    panelStyle::setTextColor(m_text, content->tintedText ? content->color : SymbolColor::primary);
    m_install->setVisible(content->button == BannerContent::Button::install);
    m_dismiss->setVisible(content->button == BannerContent::Button::dismiss);
    panelStyle::tintBox(this, content->color, 8);
    show();
}

bool PanelBanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::Resize)
        showText();
    return QWidget::eventFilter(watched, event);
}

void PanelBanner::showText() {
    const QString text = m_content ? m_content->text : QString();
    const int width = m_text->contentsRect().width();
    const QString cut = shortenedInMiddle(text, kLongestShownText);
    const QString shown = width > 0 ? withLongWordsElided(cut, m_text->fontMetrics(), width) : cut;
    m_text->setText(shown);
    m_text->setToolTip(shown == text ? QString() : plainToolTip(text));
}

} // namespace zv
