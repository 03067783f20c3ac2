#pragma once

#include "app/shell/MenuBarContent.h"

#include <QWidget>

class QAbstractButton;
class QLabel;

// One banner of the tray panel: a symbol, a text and at most one button, on a tinted rounded box.
namespace zv {

class PanelBanner : public QWidget {
    Q_OBJECT
public:
    explicit PanelBanner(QWidget* parent = nullptr);

    // Shows the content, or hides the banner for none.
    void setContent(const std::optional<BannerContent>& content);
    const std::optional<BannerContent>& content() const { return m_content; }

    // Shows the content's text: a word wider than the banner (a long file name) is cut in the
    // middle with "…" rather than widening the panel, and the whole text is then the tool tip.
    QLabel* textLabel() const { return m_text; }
    QAbstractButton* installButton() const;
    QAbstractButton* dismissButton() const;

signals:
    void buttonClicked(zv::BannerContent::Button button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showText();

    std::optional<BannerContent> m_content;
    QLabel* m_symbol = nullptr;
    QLabel* m_text = nullptr;
    QAbstractButton* m_install = nullptr;
    QAbstractButton* m_dismiss = nullptr;
};

} // namespace zv
