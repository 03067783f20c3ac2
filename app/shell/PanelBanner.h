#pragma once

#include "app/shell/MenuBarContent.h"

#include <QWidget>

class QAbstractButton;
class QLabel;
class QScrollArea;

// One banner of the tray panel: a symbol, a text and at most one button, on a tinted rounded box.
namespace zv {

class PanelBanner : public QWidget {
    Q_OBJECT
public:
    explicit PanelBanner(QWidget* parent = nullptr);

    // Shows the content, or hides the banner for none.
    void setContent(const std::optional<BannerContent>& content);
    const std::optional<BannerContent>& content() const { return m_content; }

    // Shows the content's text, wrapped to the banner's width: a word wider than the banner (a
    // long file name) wraps wherever its line ends rather than widening the panel. A text longer
    // than a banner lays out is cut in the middle, line by line, and the whole text is then the
    // tool tip.
    QLabel* textLabel() const { return m_text; }
    // The text scrolls inside the banner once it is taller than this.
    void setMaximumTextHeight(int height);
    // The height the text takes in the banner now.
    int textHeight() const;
    // The height the whole text would take, with nothing scrolled away.
    int wholeTextHeight() const;
    QAbstractButton* installButton() const;
    QAbstractButton* dismissButton() const;

signals:
    void buttonClicked(zv::BannerContent::Button button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showText();
    void fitText();

    std::optional<BannerContent> m_content;
    QLabel* m_symbol = nullptr;
    QLabel* m_text = nullptr;
    QScrollArea* m_textArea = nullptr;
    int m_maximumTextHeight = QWIDGETSIZE_MAX;
    // The width the text was last wrapped at.
    int m_wrappedWidth = -1;
    QAbstractButton* m_install = nullptr;
    QAbstractButton* m_dismiss = nullptr;
};

} // namespace zv
