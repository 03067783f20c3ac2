// Every message box is made in one place: whatever it holds, its texts are plain text, it is as
// wide as its texts need (an icon included), a name or an address is never broken where it fits,
// and text of any length is cut before it is laid out.

#include "app/platform/MessageBoxContent.h"

#include "tests/QtPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace zv {
namespace {

QLabel* label(const QMessageBox& box, const char* name) {
    return box.findChild<QLabel*>(QLatin1String(name));
}
QLabel* informativeLabel(const QMessageBox& box) {
    return label(box, "qt_msgbox_informativelabel");
}

// The lines of the label's text as it wraps them at its width shown on screen.
QStringList shownLines(const QLabel& label) {
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    document.setPlainText(label.text());
    document.setTextWidth(label.contentsRect().width());
    document.documentLayout()->documentSize(); // lays the text out
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << block.text().mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    return lines;
}

MessageBoxContent warning(const QString& text, const QString& informative) {
    return {QMessageBox::Warning, QStringLiteral("Zelo Vantis"), text,
            informative,          {QStringLiteral("OK")},        std::nullopt};
}

std::unique_ptr<QMessageBox> shown(const MessageBoxContent& content) {
    std::unique_ptr<QMessageBox> box = makeMessageBox(content);
    box->show();
    QApplication::processEvents();
    return box;
}

// The order of a box's setters once decided what a user saw: an informative text set after the
// texts were made plain was markup again, and an icon set after the box was sized undid its width.
TEST(MessageBoxContent, TextThatLooksLikeMarkupStaysPlainInEveryLabel) {
    const QString markup =
        QStringLiteral("<b>Soft</b> & <a href=\"file:///etc\">x</a> <img src=y>");
    MessageBoxContent content = warning(markup, QStringLiteral("<i>") + markup);
    content.buttons = {QStringLiteral("Auto-Disable & Capture"), QStringLiteral("Cancel")};
    content.checkboxTitle = QStringLiteral("Don't <b>warn</b> & go");
    const std::unique_ptr<QMessageBox> box = shown(content);

    EXPECT_EQ(box->text(), content.text);
    EXPECT_EQ(box->informativeText(), content.informativeText);
    ASSERT_TRUE(informativeLabel(*box));
    for (const QLabel* each : box->findChildren<QLabel*>()) {
        SCOPED_TRACE(each->objectName().toStdString());
        EXPECT_EQ(each->textFormat(), Qt::PlainText);
        EXPECT_FALSE(each->openExternalLinks());
    }
    QStringList buttons;
    for (const QAbstractButton* button : box->buttons())
        buttons << button->text();
    EXPECT_EQ(buttons,
              QStringList({QStringLiteral("Auto-Disable && Capture"), QStringLiteral("Cancel")}));
    EXPECT_EQ(box->checkBox()->text(), QStringLiteral("Don't <b>warn</b> && go"));
}

TEST(MessageBoxContent, IsAsWideAsItsTextWithOrWithoutAnIcon) {
    const QString message =
        QStringLiteral("No file manager could show \u201c/home/ana/LUTs/Feature\u201d.");
    for (const QMessageBox::Icon icon : {QMessageBox::NoIcon, QMessageBox::Warning}) {
        SCOPED_TRACE(icon);
        MessageBoxContent content =
            warning(QStringLiteral("The folder could not be opened."), message);
        content.icon = icon;
        const std::unique_ptr<QMessageBox> box = shown(content);
        const QLabel* text = informativeLabel(*box);
        ASSERT_TRUE(text);
        EXPECT_EQ(shownLines(*text), QStringList({message}))
            << "box " << box->width() << " px, text " << text->width() << " px";
    }
}

// A file name or an address inside a message stays whole on its line while it fits the widest
// box; the rest of the message wraps around it.
TEST(MessageBoxContent, ANameIsNotBrokenWhereItFits) {
    const struct {
        QString name;
        QString informative;
    } cases[] = {
        {QStringLiteral("\"Demo_Log-Rec709_Warm_V017.cube\""),
         QStringLiteral("\"Demo_Log-Rec709_Warm_V017.cube\" already exists. Do you want to "
                        "overwrite it?")},
        {QStringLiteral("http://updates.zelovantis.example/appcast.xml"),
         QStringLiteral("Zelo Vantis could not check for updates: Error transferring "
                        "http://updates.zelovantis.example/appcast.xml - server replied: Not "
                        "Found.")},
        {QStringLiteral("/mnt/post/Feature-Film/Grading-Reel-07/LUTs/Look-Warm-V017.cube"),
         QStringLiteral(
             "No file manager could show the folder of the capture that was "
             "written to /mnt/post/Feature-Film/Grading-Reel-07/LUTs/Look-Warm-V017.cube "
             "a moment ago.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const std::unique_ptr<QMessageBox> box =
            shown(warning(QStringLiteral("File Already Exists"), c.informative));
        const QStringList lines = shownLines(*informativeLabel(*box));
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line.contains(c.name);
        })) << lines.join(u'|').toStdString();
    }
}

// A node label of a megabyte: the box shows its start and its end, cut with "…", and lays out
// no more than a box can show.
TEST(MessageBoxContent, TextOfAnyLengthIsCutBeforeItIsLaidOut) {
    const QString label = QStringLiteral("Start") + QString(1 << 20, u'x') + QStringLiteral("End");
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"one word", label},
        {"words", QString(label).replace(u'x', QStringLiteral("xxxx "))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QMessageBox> box =
            makeMessageBox(warning(QStringLiteral("Spatial Effects Detected"), c.text));
        const QString shownText = box->informativeText();
        EXPECT_LT(shownText.size(), 4000);
        EXPECT_TRUE(shownText.startsWith(QStringLiteral("Start")))
            << shownText.left(40).toStdString();
        EXPECT_TRUE(shownText.endsWith(QStringLiteral("End"))) << shownText.right(40).toStdString();
        EXPECT_TRUE(shownText.contains(QChar(0x2026)));
        EXPECT_LE(box->sizeHint().width(), 700);
    }
}

} // namespace
} // namespace zv
