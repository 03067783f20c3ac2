// The alerts as the user meets them: real message boxes on the offscreen platform, answered by
// clicking their buttons.

#include "app/capture/MessageBoxCaptureAlerts.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace zv;

namespace {

struct SeenBox {
    QString text;
    QString informativeText;
    QStringList buttons; // left to right, as drawn
    std::optional<QString> checkbox;
    QString defaultButton;
    bool modal = false;
    bool plainText = true;    // every label shows its text as it stands
    bool accelerator = false; // some button or the checkbox took a key from an "&"
    // Where the box and each of its buttons and its checkbox are, and the screen they are on.
    QRect screen;
    QRect frame;
    QList<QRect> controls;
};

// A text as the user reads it: without the invisible break opportunities given to a long name.
QString read(QString text) {
    return text.remove(QChar(0x200B));
}

// A button's text as drawn: "&&" is one "&", a lone "&" marks the accelerator and is not drawn.
QString drawn(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown.append(text[i]);
    }
    return shown;
}

bool takesAccelerator(const QString& text) {
    return !QKeySequence::mnemonic(text).isEmpty();
}

// Waits for the next message box, notes what it shows, then ticks its checkbox when asked and
// clicks the button with this text (or presses Escape when the text is empty). A box that has not
// shown within a minute (far more than any busy machine needs) fails the test, naming what was on
// screen instead, and every window is closed so the suite goes on rather than hang; a box never
// shown at all fails it when the answer goes out of scope.
class NextBoxAnswer {
public:
    NextBoxAnswer(SeenBox& seen, QString click, bool tick = false)
        : m_seen(seen), m_click(std::move(click)), m_tick(tick),
          m_deadline(std::chrono::minutes(1)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start();
    }
    ~NextBoxAnswer() {
        m_timer.stop();
        EXPECT_TRUE(m_answered) << "no message box was shown";
    }
    NextBoxAnswer(const NextBoxAnswer&) = delete;
    NextBoxAnswer& operator=(const NextBoxAnswer&) = delete;

private:
    void look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            m_timer.stop();
            m_answered = true;
            answer(box);
        } else if (m_deadline.hasExpired()) {
            m_timer.stop();
            QStringList shown;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible())
                    shown << QString::fromLatin1(window->metaObject()->className()) +
                                 QStringLiteral(" \"") + window->windowTitle() +
                                 QStringLiteral("\"");
            }
            ADD_FAILURE() << "no message box within a minute; on screen: "
                          << shown.join(QStringLiteral(", ")).toStdString();
            m_answered = true; // reported here already
            for (QWidget* window : QApplication::topLevelWidgets())
                window->close();
        }
    }

    void answer(QMessageBox* box) {
        m_seen.text = read(box->text());
        m_seen.informativeText = read(box->informativeText());
        m_seen.modal = box->isModal();
        m_seen.screen = box->screen()->availableGeometry();
        m_seen.frame = box->frameGeometry();
        QList<QWidget*> controls{box->checkBox()};
        for (QAbstractButton* button : box->buttons())
            controls << button;
        for (const QWidget* control : controls) {
            if (control && control->isVisible())
                m_seen.controls << QRect(control->mapToGlobal(QPoint()), control->size());
        }
        QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        std::sort(buttons.begin(), buttons.end(), [box](QPushButton* a, QPushButton* b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        for (QPushButton* button : buttons) {
            m_seen.buttons << drawn(button->text());
            m_seen.accelerator = m_seen.accelerator || takesAccelerator(button->text());
            if (button->isDefault())
                m_seen.defaultButton = drawn(button->text());
        }
        if (box->checkBox()) {
            m_seen.checkbox = drawn(box->checkBox()->text());
            m_seen.accelerator = m_seen.accelerator || takesAccelerator(box->checkBox()->text());
        }
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                m_seen.plainText = m_seen.plainText && label->textFormat() == Qt::PlainText;
        }
        if (m_tick && box->checkBox())
            box->checkBox()->setChecked(true);
        if (m_click.isEmpty()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
            return;
        }
        for (QPushButton* button : buttons) {
            if (drawn(button->text()) == m_click) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button \"" << m_click.toStdString() << "\" in the box; it has "
                      << m_seen.buttons.join(QStringLiteral(", ")).toStdString();
        box->close();
    }

    SeenBox& m_seen;
    const QString m_click;
    const bool m_tick;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_answered = false;
};

std::string place(const QRect& rect) {
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + "+" +
           std::to_string(rect.x()) + "+" + std::to_string(rect.y());
}

const QList<PreflightWarning> kKnown = {
    {QStringLiteral("blocklist"), QStringLiteral("Blur"), QStringLiteral("Clip L1 node 2"), {}}};
const QList<PreflightWarning> kLabel = {{QStringLiteral("legacy"), QStringLiteral("Soft"),
                                         QStringLiteral("node 2"), QStringLiteral("Soft")}};

} // namespace

TEST(MessageBoxCaptureAlerts, OverwriteQuestion) {
    MessageBoxCaptureAlerts alerts;
    SeenBox seen;
    {
        NextBoxAnswer answer(seen, QStringLiteral("Overwrite"));
        EXPECT_TRUE(alerts.showOverwriteConfirmation(QStringLiteral("Look.cube")));
    }
    EXPECT_EQ(seen.text, QStringLiteral("File Already Exists"));
    EXPECT_EQ(seen.informativeText,
              QStringLiteral("\"Look.cube\" already exists. Do you want to overwrite it?"));
    EXPECT_EQ(seen.buttons, QStringList({QStringLiteral("Overwrite"), QStringLiteral("Cancel")}));
    EXPECT_EQ(seen.defaultButton, QStringLiteral("Overwrite"));
    EXPECT_EQ(seen.checkbox, std::nullopt);
    EXPECT_TRUE(seen.modal);

    for (const QString& click : {QStringLiteral("Cancel"), QString()}) {
        NextBoxAnswer answer(seen, click);
        EXPECT_FALSE(alerts.showOverwriteConfirmation(QStringLiteral("Look.cube")))
            << click.toStdString();
    }
}

TEST(MessageBoxCaptureAlerts, PreflightWarningButtonsAndCheckbox) {
    MessageBoxCaptureAlerts alerts;
    const struct {
        QList<PreflightWarning> warnings;
        QString click;
        bool tick;
        PreflightAnswer expected;
    } cases[] = {
        {kKnown,
         QStringLiteral("Auto-Disable & Capture"),
         false,
         {PreflightChoice::autoDisable, false}},
        {kKnown, QStringLiteral("Continue Anyway"), true, {PreflightChoice::continueAnyway, true}},
        {kKnown, QStringLiteral("Cancel"), true, {PreflightChoice::cancel, true}},
        {kKnown, QString(), false, {PreflightChoice::cancel, false}},
        {kLabel,
         QStringLiteral("Continue Anyway"),
         false,
         {PreflightChoice::continueAnyway, false}},
        {kLabel, QStringLiteral("Cancel"), false, {PreflightChoice::cancel, false}},
    };
    for (const auto& c : cases) {
        SeenBox seen;
        PreflightAnswer answer;
        {
            NextBoxAnswer box(seen, c.click, c.tick);
            answer = alerts.showPreflightWarning(c.warnings);
        }
        EXPECT_EQ(answer.choice, c.expected.choice) << c.click.toStdString();
        EXPECT_EQ(answer.dontWarnAgain, c.expected.dontWarnAgain) << c.click.toStdString();
        const AlertContent content = preflightAlertContent(c.warnings);
        EXPECT_EQ(seen.text, content.messageText);
        EXPECT_EQ(seen.informativeText, content.informativeText);
        EXPECT_EQ(seen.buttons, content.buttons);
        EXPECT_EQ(seen.defaultButton, content.buttons.first());
        EXPECT_EQ(seen.checkbox, QStringLiteral("Don't warn again this session"));
        EXPECT_FALSE(seen.accelerator) << "\"&\" is part of the text, not a key";
    }
}

// A file name or a node label that looks like markup is shown as it stands.
TEST(MessageBoxCaptureAlerts, OutsideTextIsShownAsPlainText) {
    MessageBoxCaptureAlerts alerts;
    const QString name = QStringLiteral("Grade_<u>A</u>_<i>B</i><img src=\"/tmp/x.png\">.cube");
    SeenBox seen;
    {
        NextBoxAnswer answer(seen, QStringLiteral("Cancel"));
        alerts.showOverwriteConfirmation(name);
    }
    EXPECT_TRUE(seen.informativeText.contains(name));
    EXPECT_TRUE(seen.plainText);

    const QList<PreflightWarning> markup = {{QStringLiteral("legacy"), QStringLiteral("Soft"),
                                             QStringLiteral("node 2"),
                                             QStringLiteral("<b>Soft</b> & <a href=x>y</a>")}};
    SeenBox preflight;
    {
        NextBoxAnswer answer(preflight, QStringLiteral("Cancel"));
        alerts.showPreflightWarning(markup);
    }
    EXPECT_TRUE(
        preflight.informativeText.contains(QStringLiteral("<b>Soft</b> & <a href=x>y</a>")));
    EXPECT_TRUE(preflight.plainText);
}

// A grade left changed is told in a box of its own, the names in it as they stand, with one
// button that closes it.
TEST(MessageBoxCaptureAlerts, CleanupFailureIsShownUntilRead) {
    MessageBoxCaptureAlerts alerts;
    const QString description =
        QStringLiteral("Resolve could not be put back as it was before the capture (Resolve did "
                       "not delete the version <b>__tmp</b>).");
    for (const QString& click : {QStringLiteral("OK"), QString()}) {
        SeenBox seen;
        {
            NextBoxAnswer answer(seen, click);
            alerts.showCleanupFailure(description);
        }
        EXPECT_EQ(seen.text, QStringLiteral("Grade Not Restored"));
        EXPECT_EQ(seen.informativeText, description);
        EXPECT_EQ(seen.buttons, QStringList({QStringLiteral("OK")}));
        EXPECT_EQ(seen.checkbox, std::nullopt);
        EXPECT_TRUE(seen.modal);
        EXPECT_TRUE(seen.plainText);
    }
}

// An application that is ending answers the open alert "Cancel", whatever was ticked.
TEST(MessageBoxCaptureAlerts, CancelOpenAlertAnswersCancel) {
    MessageBoxCaptureAlerts alerts;
    QTimer cancelOnceShown;
    QDeadlineTimer limit(std::chrono::minutes(1));
    cancelOnceShown.setInterval(10);
    cancelOnceShown.callOnTimeout([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (box->checkBox())
            box->checkBox()->setChecked(true);
        alerts.cancelOpenAlert();
        if (limit.hasExpired()) {
            ADD_FAILURE() << "the alert stays open";
            box->close();
        }
    });
    cancelOnceShown.start();
    EXPECT_FALSE(alerts.showOverwriteConfirmation(QStringLiteral("Look.cube")));
    EXPECT_EQ(alerts.showPreflightWarning(kKnown),
              (PreflightAnswer{PreflightChoice::cancel, true}));
    cancelOnceShown.stop();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    alerts.cancelOpenAlert(); // with none open, nothing happens
}

// A node label of a megabyte reaches the alert cut, and the alert comes up and is answered.
TEST(MessageBoxCaptureAlerts, AHugeLabelIsShownCut) {
    MessageBoxCaptureAlerts alerts;
    const QString label = QStringLiteral("Soft") + QString(1 << 20, u'x') + QStringLiteral("Glow");
    SeenBox seen;
    {
        NextBoxAnswer answer(seen, QStringLiteral("Cancel"));
        EXPECT_EQ(alerts.showPreflightWarning({{QStringLiteral("legacy"), {}, {}, label}}).choice,
                  PreflightChoice::cancel);
    }
    EXPECT_TRUE(seen.informativeText.contains(QStringLiteral("\u2022 Soft")))
        << seen.informativeText.left(80).toStdString();
    EXPECT_TRUE(seen.informativeText.contains(QStringLiteral("Glow\n")));
    EXPECT_TRUE(seen.informativeText.contains(QChar(0x2026)));
    EXPECT_LT(seen.informativeText.size(), 1000);
}

// A scene can flag a hundred tools and more, and a name can be as long as a file's. The alert
// lists every finding with its name whole up to 255 characters, cut once beyond, and stays on a
// screen 1000 pixels high with its three buttons and its checkbox in reach.
TEST(MessageBoxCaptureAlerts, EveryFindingIsListedInABoxOnScreen) {
    QString longTool = QStringLiteral("ResolveFX_");
    while (longTool.size() < 300)
        longTool += QStringLiteral("Lens_Blur_Sharpen_");
    longTool = longTool.left(300);
    for (const int count : {3, 80, 150}) {
        SCOPED_TRACE(count);
        QList<PreflightWarning> warnings;
        for (int i = 1; i <= count; ++i)
            warnings.append({QStringLiteral("blocklist"),
                             QStringLiteral("Gaussian Blur %1").arg(i),
                             QStringLiteral("Timeline 1, clip 3, node %1").arg(i),
                             {}});
        warnings.append({QStringLiteral("heuristic"), longTool, QStringLiteral("node 2"), {}});
        MessageBoxCaptureAlerts alerts;
        SeenBox seen;
        {
            NextBoxAnswer answer(seen, QStringLiteral("Cancel"));
            alerts.showPreflightWarning(warnings);
        }
        for (int i = 1; i <= count; ++i) {
            const QString line =
                QStringLiteral("  \u2022 Gaussian Blur %1 (Timeline 1, clip 3, node %1)\n").arg(i);
            EXPECT_TRUE(seen.informativeText.contains(line)) << line.toStdString();
        }
        EXPECT_TRUE(seen.informativeText.contains(longTool.left(127) + QChar(0x2026) +
                                                  longTool.right(127) + QStringLiteral(" (")));
        EXPECT_EQ(seen.informativeText.count(QChar(0x2026)), 1);
        EXPECT_TRUE(seen.screen.contains(seen.frame))
            << "box " << place(seen.frame) << " on " << place(seen.screen);
        EXPECT_EQ(seen.controls.size(), 4);
        for (const QRect& control : seen.controls)
            EXPECT_TRUE(seen.screen.contains(control)) << place(control);
    }
}

int main(int argc, char** argv) {
    // Message boxes need a platform; this suite never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
