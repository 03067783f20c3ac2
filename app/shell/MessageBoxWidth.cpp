#include "app/shell/MessageBoxWidth.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <algorithm>

namespace zv {

namespace {

// Room the desktop's title bar takes beside the title: the window's buttons and its margins.
constexpr int kTitleBarAllowance = 140;
// Room around the message: the box's margins and its icon.
constexpr int kMessageAllowance = 60;
constexpr int kNarrowest = 360;
constexpr int kWidest = 480;

} // namespace

void fitMessageBoxToText(QMessageBox& box, const QString& windowTitle, const QString& message) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int title = QFontMetrics(titleFont).horizontalAdvance(windowTitle) + kTitleBarAllowance;
    const int text = box.fontMetrics().horizontalAdvance(message) + kMessageAllowance;
    const int width = std::clamp(std::max(title, text), kNarrowest, kWidest);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace zv
