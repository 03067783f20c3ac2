#include "app/platform/PlainText.h"

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

namespace zv {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

void showPlainText(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    // The informative text has a label of its own, which the box's format does not reach; it is
    // made when the text is set, so this runs after that.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
}

QString plainToolTip(const QString& text) {
    // A tool tip has no format of its own: Qt guesses, so a text that looks like markup is
    // turned into markup that shows it unchanged.
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QString withoutAccelerators(const QString& text) {
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace zv
