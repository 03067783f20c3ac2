#include "app/platform/MessageBoxContent.h"

#include "app/platform/PlainText.h"
#include "app/platform/ShortenedText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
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
// Room the desktop's title bar and frame take above and below a box.
constexpr int kFrameAllowance = 48;
// A text that scrolls shows at least this many lines.
constexpr int kFewestScrolledLines = 3;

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
// word: a label may break after the "/" of an address or the "-" of a file name. A word too wide
// for any line breaks where it was given room to, which is no fault of the width.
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
        inside = inside || (end > 0 && end < text.size() && !text[end - 1].isSpace() &&
                            !text[end].isSpace() && text[end - 1] != kAddedBreak);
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
int fitToText(QMessageBox& box) {
    const QList<QLabel*> labels = textLabels(box);
    if (labels.isEmpty())
        return 0;
    const int beside = besideText(box, labels);
    const QFontMetrics metrics = labels.first()->fontMetrics();
    const int widestWord = kWidest - beside - kLabelMargins;
    box.setText(withLongWordsBreakable(box.text(), metrics, widestWord));
    box.setInformativeText(withLongWordsBreakable(box.informativeText(), metrics, widestWord));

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
    // Qt wraps the box's message only when, unwrapped, it is wider than a limit of Qt's own, and
    // measures it at its label's minimum width: a message held to the box's width never wrapped
    // and was cut at the box's edge. It holds the width only while it fits on its lines.
    const int textWidth = width - beside;
    for (QLabel* label : labels) {
        const bool message = label->objectName() == QLatin1String("qt_msgbox_label");
        const bool fits = widest(label->text().split(u'\n'), metrics) + kLabelMargins <= textWidth;
        label->setMinimumWidth(message && !fits ? 0 : textWidth);
    }
    return textWidth;
}

// The box's height for its width, as its layout sets it.
int boxHeight(QMessageBox& box) {
    QLayout* layout = box.layout();
    layout->activate();
    const int width = layout->totalMinimumSize().width();
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                       : layout->totalSizeHint().height();
}

// A box sized to a long text (a list of findings) can be taller than the screen, its buttons
// below the screen's edge. Then its last text scrolls inside the box instead, in the place the
// text had, and the box keeps to the screen's height.
void fitToScreen(QMessageBox& box, int textWidth) {
    const QScreen* screen = box.screen();
    if (textLabels(box).isEmpty() || !screen)
        return;
    const int room = screen->availableGeometry().height() - kFrameAllowance;
    textLabels(box).last()->setWordWrap(true);
    if (boxHeight(box) <= room)
        return;
    // Qt sets whether the message wraps each time it lays the box out, which a label in a scroll
    // area must not be left to: a message alone scrolls as the informative text, which always
    // wraps.
    if (box.informativeText().isEmpty()) {
        const QString message = box.text();
        box.setText(QString());
        box.setInformativeText(message);
        showPlainText(box);
        for (QLabel* label : textLabels(box))
            label->setMinimumWidth(textWidth);
    }
    QLabel* text = textLabels(box).last();
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int whole = boxHeight(box);
    const int shownHeight = std::max(text->heightForWidth(textWidth) - (whole - room),
                                     kFewestScrolledLines * text->fontMetrics().lineSpacing());

    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    grid->getItemPosition(grid->indexOf(text), &row, &column, &rows, &columns);
    grid->removeWidget(text);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("zv_msgbox_scrolledtext"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(text);
    text->setAutoFillBackground(false);
    scroll->setFixedHeight(shownHeight);
    scroll->setMinimumWidth(textWidth + scroll->verticalScrollBar()->sizeHint().width());
    grid->addWidget(scroll, row, column, rows, columns);
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const MessageBoxContent& content, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(content.icon);
    box->setWindowTitle(shortenedInMiddle(content.windowTitle, kLongestShownText));
    box->setTextFormat(Qt::PlainText);
    box->setText(eachLineShortened(content.text, kLongestShownText, kLongestShownTextOfManyLines));
    box->setInformativeText(eachLineShortened(content.informativeText, kLongestShownText,
                                              kLongestShownTextOfManyLines));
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
    const int textWidth = fitToText(*box);
    // Last: the box's setters lay its labels out again, out of a scroll area too.
    fitToScreen(*box, textWidth);
    return box;
}

MessageBoxAnswer runMessageBox(const MessageBoxContent& content, QWidget* parent,
                               QPointer<QMessageBox>* open) {
    const std::unique_ptr<QMessageBox> box = makeMessageBox(content, parent);
    if (parent) {
        box->setWindowModality(Qt::WindowModal);
    } else {
        box->setWindowModality(Qt::ApplicationModal);
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    if (open)
        *open = box.get();
    box->show();
    if (!parent) {
        box->raise();
        box->activateWindow();
    }
    box->exec();
    MessageBoxAnswer answer;
    answer.buttonIndex = static_cast<int>(box->buttons().indexOf(box->clickedButton()));
    answer.checked = box->checkBox() && box->checkBox()->isChecked();
    return answer;
}

} // namespace zv
