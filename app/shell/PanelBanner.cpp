#include "app/shell/PanelBanner.h"

#include "app/platform/PlainText.h"
#include "app/platform/ShortenedText.h"
#include "app/shell/PanelStyle.h"
#include "app/windows/widgets/ProminentButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

namespace zv {

PanelBanner::PanelBanner(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    m_symbol = new QLabel;
    // Capture and installer messages quote file names and the colour application's texts.
    m_text = plainLabel();
    m_text->setFont(panelStyle::captionFont());
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The panel's width decides the text's, never the other way round; a text taller than the
    // banner may be (a failure's hundred lines) scrolls inside it.
    QSizePolicy followPanel = m_text->sizePolicy();
    followPanel.setHorizontalPolicy(QSizePolicy::Ignored);
    m_text->setSizePolicy(followPanel);
    m_textArea = panelStyle::verticalScrollArea(m_text);
    QSizePolicy fitText = m_textArea->sizePolicy();
    fitText.setHorizontalPolicy(QSizePolicy::Ignored);
    m_textArea->setSizePolicy(fitText);
    m_textArea->viewport()->installEventFilter(this);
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
    row->addWidget(m_textArea, 1);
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

void PanelBanner::setMaximumTextHeight(int height) {
    m_maximumTextHeight = height;
    fitText();
}

int PanelBanner::textHeight() const {
    return m_textArea->minimumHeight();
}

int PanelBanner::wholeTextHeight() const {
    const int width = m_textArea->viewport()->width();
    // A label that has not laid out its text yet answers -1.
    return std::max(0, width > 0 ? m_text->heightForWidth(width) : m_text->sizeHint().height());
}

bool PanelBanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_textArea->viewport() && event->type() == QEvent::Resize &&
        m_textArea->viewport()->width() != m_wrappedWidth)
        showText();
    return QWidget::eventFilter(watched, event);
}

void PanelBanner::showText() {
    const QString text = m_content ? m_content->text : QString();
    // Words are made to wrap at the width the text has beside a scroll bar, so the text wraps
    // the same whether the bar shows or not.
    m_wrappedWidth = m_textArea->viewport()->width();
    const int width = m_textArea->width() - m_textArea->verticalScrollBar()->sizeHint().width() -
                      2 * m_text->margin() - 2 * std::max(0, m_text->indent());
    const QString cut = eachLineShortened(text, kLongestShownText, kLongestShownTextOfManyLines);
    m_text->setText(width > 0 ? withLongWordsBreakable(cut, m_text->fontMetrics(), width) : cut);
    // The tip is there to show what the banner cut: every line whole. Only a text beyond what can
    // be laid out at all (a megabyte) loses its middle there too.
    m_text->setToolTip(cut == text ? QString() : plainToolTip(text, kLongestShownTextOfManyLines));
    fitText();
}

void PanelBanner::fitText() {
    const int whole = wholeTextHeight();
    const int shown = std::min(whole, m_maximumTextHeight);
    m_textArea->setVerticalScrollBarPolicy(whole > shown ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
    m_textArea->setFixedHeight(shown);
}

} // namespace zv
