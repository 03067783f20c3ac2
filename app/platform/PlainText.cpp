#include "app/platform/PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace zv {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString plainToolTip(const QString& text) {
    // A tool tip has no format of its own: Qt guesses, so a text that looks like markup is
    // turned into markup that shows it unchanged.
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QString withLiteralAmpersands(const QString& text) {
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace zv
