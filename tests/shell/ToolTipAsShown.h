#pragma once

#include <QString>
#include <QTextDocument>

// A tool tip's text as the user reads it: Qt shows a tip that looks like markup as markup, and
// any other as it stands.
namespace zv::test {

inline QString toolTipAsShown(const QString& tip) {
    QTextDocument shown;
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    return shown.toPlainText();
}

} // namespace zv::test
