#include "app/platform/MessageBoxContent.h"

#include "app/platform/PlainText.h"
#include "app/platform/ShortenedText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>

namespace zv {

namespace {

// Room the desktop's title bar takes beside the title: the window's buttons and its margins.
constexpr int kTitleBarAllowance = 140;
constexpr int kNarrowest = 360;
// A line of text wider than this wraps.
constexpr int kWidestLine = 480;
// A word up to this wide stays on one line; a wider one is cut.
constexpr int kWidest = 640;
// How much wider or narrower a box is tried when its text would break inside a word.
constexpr int kWidthStep = 4;
// A label draws its text a few pixels inside its edges.
constexpr int kLabelMargins = 10;

// The labels that show the box's two texts; the informative one exists only when there is an
// informative text. The names are the ones Qt gives them for style sheets.
QList<QLabel*> textLabels(const QMessageBox& box) {
    QList<QLabel*> labels;
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        if (auto* label = box.findChild<QLabel*>(QLatin1String(name)))
            labels.append(label);
    }
    return labels;
}

// What the box takes beside its text column: its margins, and the icon with its indent.
int besideText(QMessageBox& box, const QList<QLabel*>& labels) {
    box.ensurePolished();
    box.layout()->activate();
    int left = 0;
    for (const QLabel* label : labels)
        left = std::max(left, label->x());
    return left + box.layout()->contentsMargins().right();
}

int widest(const QStringList& parts, const QFontMetrics& metrics) {
    int width = 0;
    for (const QString& part : parts)
        width = std::max(width, metrics.horizontalAdvance(part));
    return width;
}

// Whether the text, wrapped into lines this wide as a label wraps it, breaks a line inside a
// word: a label may break after the "/" of an address or the "-" of a file name.
bool breaksInsideWord(QString text, const QFont& font, int width) {
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    bool inside = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int end = line.textStart() + line.textLength();
        inside = inside ||
                 (end > 0 && end < text.size() && !text[end - 1].isSpace() && !text[end].isSpace());
    }
    layout.endLayout();
    return inside;
}

// Shows every text as it stands. The informative text has a label of its own that the box's
// format does not reach, so this runs once every text is set.
void showPlainText(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
}

// A message box is only as wide as its longest word unless told otherwise: the title bar cuts its
// title, the message wraps into a narrow column and a file name breaks at its hyphen. The width
// is held by the text labels themselves, so it stays whatever the box lays out again.
void fitToText(QMessageBox& box) {
    const QList<QLabel*> labels = textLabels(box);
    if (labels.isEmpty())
        return;
    const int beside = besideText(box, labels);
    const QFontMetrics metrics = labels.first()->fontMetrics();
    const int widestWord = kWidest - beside - kLabelMargins;
    box.setText(withLongWordsElided(box.text(), metrics, widestWord));
    box.setInformativeText(withLongWordsElided(box.informativeText(), metrics, widestWord));

    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int title =
        QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarAllowance;
    const QString texts = box.text() + u'\n' + box.informativeText();
    const int line = widest(texts.split(u'\n'), metrics) + kLabelMargins + beside;
    const int word =
        widest(texts.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts),
               metrics) +
        kLabelMargins + beside;
    const int preferred = std::max(std::clamp(std::max(title, line), kNarrowest, kWidestLine),
                                   std::min(word, kWidest));
    // The width nearest to that at which no line breaks inside a word, as long as every word
    // and the title still fit.
    const auto breaksAWord = [&](int boxWidth) {
        const int textWidth = boxWidth - beside;
        return breaksInsideWord(box.text(), labels.first()->font(), textWidth) ||
               breaksInsideWord(box.informativeText(), labels.last()->font(), textWidth);
    };
    const int narrowest = std::max({kNarrowest, std::min(word, kWidest), title});
    int width = preferred;
    for (int step = 0; preferred + step <= kWidest || preferred - step >= narrowest;
         step += kWidthStep) {
        if (preferred + step <= kWidest && !breaksAWord(preferred + step)) {
            width = preferred + step;
            break;
        }
        if (step > 0 && preferred - step >= narrowest && !breaksAWord(preferred - step)) {
            width = preferred - step;
            break;
        }
    }
    for (QLabel* label : labels)
        label->setMinimumWidth(width - beside);
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const MessageBoxContent& content, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(content.icon);
    box->setWindowTitle(shortenedInMiddle(content.windowTitle, kLongestShownText));
    box->setTextFormat(Qt::PlainText);
    box->setText(shortenedInMiddle(content.text, kLongestShownText));
    box->setInformativeText(shortenedInMiddle(content.informativeText, kLongestShownText));
    // One role for all, so the box keeps the buttons in the order given, whatever the desktop's
    // usual order of roles.
    for (const QString& text : content.buttons)
        box->addButton(withLiteralAmpersands(text), QMessageBox::ActionRole);
    const QList<QAbstractButton*> buttons = box->buttons();
    if (!buttons.isEmpty()) {
        box->setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
        box->setEscapeButton(buttons.last());
    }
    if (content.checkboxTitle)
        box->setCheckBox(new QCheckBox(withLiteralAmpersands(*content.checkboxTitle), box.get()));
    showPlainText(*box);
    fitToText(*box);
    return box;
}

MessageBoxAnswer runMessageBox(QMessageBox& box) {
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    MessageBoxAnswer answer;
    answer.buttonIndex = static_cast<int>(box.buttons().indexOf(box.clickedButton()));
    answer.checked = box.checkBox() && box.checkBox()->isChecked();
    return answer;
}

} // namespace zv
