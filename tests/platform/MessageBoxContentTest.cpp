// Every message box is made in one place: whatever it holds, its texts are plain text, it is as
// wide as its texts need (an icon included), a name or an address is never broken where it fits
// and never cut where it wraps, text of any length is cut before it is laid out, and a box of any
// length stays on the screen.

#include "app/platform/MessageBoxContent.h"

#include "tests/ModalMessageBoxWatch.h"
#include "tests/QtPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace zv {
namespace {

QLabel* label(const QMessageBox& box, const char* name) {
    return box.findChild<QLabel*>(QLatin1String(name));
}
QLabel* informativeLabel(const QMessageBox& box) {
    return label(box, "qt_msgbox_informativelabel");
}

const QChar kEllipsis(0x2026);
const QChar kZeroWidthSpace(0x200B);

// The label's text laid out at the label's width on screen, as the label wraps it.
struct LaidOut {
    QStringList lines;
    // The widest line's text, in pixels.
    qreal widest = 0;
};

LaidOut laidOut(const QLabel& label) {
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setPlainText(label.text());
    document.setTextWidth(label.contentsRect().width());
    document.documentLayout()->documentSize(); // lays the text out
    LaidOut shown;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            shown.lines << block.text().mid(line.textStart(), line.textLength()).trimmed();
            shown.widest = std::max(shown.widest, line.naturalTextWidth());
        }
    }
    return shown;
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
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    return box;
}

std::string place(const QRect& rect) {
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + "+" +
           std::to_string(rect.x()) + "+" + std::to_string(rect.y());
}

// Each widget's place on the screen, whether it is on the screen, and whether a scroll area of the
// box hides it.
void expectInReach(const QMessageBox& box, const QList<QWidget*>& controls) {
    const QRect screen = box.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box.frameGeometry()))
        << "box " << place(box.frameGeometry()) << " on " << place(screen);
    for (const QWidget* control : controls) {
        ASSERT_TRUE(control);
        const QRect onScreen(control->mapToGlobal(QPoint()), control->size());
        EXPECT_TRUE(control->isVisible() && screen.contains(onScreen))
            << control->metaObject()->className() << " at " << place(onScreen) << " on "
            << place(screen);
        EXPECT_EQ(qobject_cast<QScrollArea*>(control->parentWidget()->parentWidget()), nullptr);
    }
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
        const QString shownText = box->informativeText().remove(kZeroWidthSpace);
        EXPECT_LT(shownText.size(), 4000);
        EXPECT_TRUE(shownText.startsWith(QStringLiteral("Start")))
            << shownText.left(40).toStdString();
        EXPECT_TRUE(shownText.endsWith(QStringLiteral("End"))) << shownText.right(40).toStdString();
        EXPECT_TRUE(shownText.contains(QChar(0x2026)));
        EXPECT_LE(box->sizeHint().width(), 700);
    }
}

// A name within the limit of a name's length is shown whole: it wraps wherever its line must end,
// however long it is, and no part of it becomes "…". One that comes already cut (the alerts cut a
// name beyond the limit once) keeps its one "…".
TEST(MessageBoxContent, ALongNameWrapsWholeInsteadOfBeingCut) {
    const QString take = QStringLiteral("Feature_Reel07_Scene042_Take03_FinalGrade_Rec709_") +
                         QStringLiteral("Warm_Approved_ForOnline_Review_Version017_Client");
    QString tool = QStringLiteral("ResolveFX_Custom_");
    while (tool.size() < 127)
        tool += QStringLiteral("Blur_Sharpen_");
    tool = tool.left(127) + kEllipsis + tool.right(127);
    const struct {
        const char* what;
        QString name;
        QString text;
    } cases[] = {
        {"a file name of 115 characters", take + QStringLiteral("_V3.cube"),
         u'"' + take + QStringLiteral("_V3.cube\" already exists. Do you want to overwrite it?")},
        {"a tool name cut once to 255 characters", tool,
         QStringLiteral("Known spatial effects (will corrupt LUT):\n  \u2022 ") + tool +
             QStringLiteral(" (Timeline 1, clip 3, node 2)\n\nDisable these tools before capture "
                            "for predictable results.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.name.size(), 255);
        const std::unique_ptr<QMessageBox> box =
            shown(warning(QStringLiteral("File Already Exists"), c.text));
        const QLabel* text = informativeLabel(*box);
        ASSERT_TRUE(text);
        const LaidOut lines = laidOut(*text);
        EXPECT_LE(lines.widest, text->contentsRect().width())
            << lines.lines.join(u'|').toStdString();
        const QString read = lines.lines.join(QString()).remove(kZeroWidthSpace);
        EXPECT_TRUE(read.contains(c.name)) << lines.lines.join(u'|').toStdString();
        EXPECT_EQ(read.count(kEllipsis), c.name.count(kEllipsis)) << read.toStdString();
    }
}

// A box with one text (the settings window's alerts) wraps it like any other: Qt leaves a box
// without an informative text unwrapped up to its own width, so a box held narrower cut it.
TEST(MessageBoxContent, AnAlertWithOneTextShowsItWhole) {
    const QString messages[] = {
        QStringLiteral("The list already holds 100 presets, the most it keeps. Remove a preset to "
                       "add another."),
        QStringLiteral("The presets could not be imported: the file holds 12 presets, and the "
                       "list has room for 3 more (it keeps at most 100)."),
        QStringLiteral("Short."),
    };
    for (const QString& message : messages) {
        SCOPED_TRACE(message.toStdString());
        const std::unique_ptr<QMessageBox> box = shown({QMessageBox::Warning,
                                                        QStringLiteral("Cannot Add Preset"),
                                                        message,
                                                        {},
                                                        {QStringLiteral("OK")},
                                                        std::nullopt});
        const QLabel* text = label(*box, "qt_msgbox_label");
        ASSERT_TRUE(text);
        const LaidOut lines = laidOut(*text);
        EXPECT_LE(lines.widest, text->contentsRect().width())
            << "box " << box->width() << " px, text " << text->width() << " px";
        EXPECT_EQ(lines.lines.join(u' '), message);
        EXPECT_LE(lines.lines.size() * text->fontMetrics().lineSpacing(),
                  text->contentsRect().height() + 1);
    }
}

// A scene can flag a hundred tools and more. Every line is listed, none cut; the list scrolls
// inside a box that stays on the screen with its buttons and its checkbox in reach, whether the
// list is the box's informative text or its only one.
TEST(MessageBoxContent, ATallTextScrollsInsideABoxThatStaysOnScreen) {
    const struct {
        int count;
        bool alone;
    } cases[] = {{12, false}, {80, false}, {150, false}, {150, true}};
    for (const auto& [count, alone] : cases) {
        SCOPED_TRACE(std::to_string(count) + (alone ? " lines alone" : " lines"));
        QStringList findings;
        for (int i = 1; i <= count; ++i)
            findings
                << QStringLiteral("  \u2022 Gaussian Blur (Timeline 1, clip 3, node %1)").arg(i);
        const QString list =
            findings.join(u'\n') + QStringLiteral("\n\nDisable these tools before capture for "
                                                  "predictable results.");
        MessageBoxContent content = alone
                                        ? warning(list, QString())
                                        : warning(QStringLiteral("Spatial Effects Detected"), list);
        content.buttons = {QStringLiteral("Auto-Disable & Capture"),
                           QStringLiteral("Continue Anyway"), QStringLiteral("Cancel")};
        content.checkboxTitle = QStringLiteral("Don't warn again this session");
        const std::unique_ptr<QMessageBox> box = shown(content);

        EXPECT_EQ(box->text() + box->informativeText(),
                  alone ? list : content.text + content.informativeText);
        QList<QWidget*> controls{box->checkBox()};
        for (QAbstractButton* button : box->buttons())
            controls << button;
        expectInReach(*box, controls);
        QLabel* text = informativeLabel(*box);
        ASSERT_TRUE(text);
        // The last finding can be scrolled to.
        auto* scroll = box->findChild<QScrollArea*>();
        if (scroll) {
            scroll->ensureVisible(0, text->height() - 1);
            const QPoint last = text->mapTo(scroll->viewport(), QPoint(0, text->height() - 1));
            EXPECT_TRUE(scroll->viewport()->rect().contains(last));
        }
        EXPECT_EQ(scroll != nullptr, count > 12);
    }
}

// A window of the application with one button, which counts the clicks it takes.
struct ClickableWindow {
    explicit ClickableWindow(const QString& title) {
        window.setWindowTitle(title);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&button);
        QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
    }

    // A click on the button as the desktop delivers it: to the window, which a modal box may
    // block.
    void click() {
        QWindow* handle = window.windowHandle();
        const QPoint at = handle->mapFromGlobal(button.mapToGlobal(button.rect().center()));
        QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
    }

    QWidget window;
    QPushButton button{QStringLiteral("Press")};
    int clicks = 0;
};

// A box that belongs to a window (the settings window's alerts) blocks that window only: the
// application's other windows still take clicks while it waits. A box of the application as a
// whole (a capture's question) blocks every window until it is answered.
TEST(MessageBoxContent, ABoxWithAParentBlocksItsWindowOnly) {
    MessageBoxContent content = warning(QStringLiteral("Cannot Add Preset"), QString());
    content.buttons = {QStringLiteral("Overwrite"), QStringLiteral("Cancel")};
    content.checkboxTitle = QStringLiteral("Don't warn again this session");
    const struct {
        const char* what;
        bool parented;
        int parentClicks;
        int otherClicks;
    } cases[] = {
        {"with a parent", true, 0, 1},
        {"without one", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClickableWindow settings(QStringLiteral("Settings"));
        ClickableWindow other(QStringLiteral("Custom Export"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings.window));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other.window));
        // Both take clicks before the box opens.
        settings.click();
        other.click();
        ASSERT_EQ(settings.clicks, 1);
        ASSERT_EQ(other.clicks, 1);

        const test::ModalMessageBoxWatch watch([&](QMessageBox& box) {
            settings.click();
            other.click();
            box.checkBox()->setChecked(true);
            box.buttons().at(1)->click();
        });
        const MessageBoxAnswer answer =
            runMessageBox(content, c.parented ? &settings.window : nullptr);
        ASSERT_TRUE(watch.seen());
        EXPECT_EQ(settings.clicks - 1, c.parentClicks);
        EXPECT_EQ(other.clicks - 1, c.otherClicks);
        EXPECT_EQ(answer.buttonIndex, 1);
        EXPECT_TRUE(answer.checked);

        // Once answered, both take clicks again.
        settings.click();
        EXPECT_EQ(settings.clicks - 1, c.parentClicks + 1);
    }
}

} // namespace
} // namespace zv
