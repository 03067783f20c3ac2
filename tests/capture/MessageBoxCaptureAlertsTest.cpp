// The alerts as the user meets them: real message boxes on the offscreen platform, answered by
// clicking their buttons.

#include "app/capture/MessageBoxCaptureAlerts.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zv;

namespace {

struct SeenBox {
    QString text;
    QString informativeText;
    QStringList buttons; // left to right
    std::optional<QString> checkbox;
    QString defaultButton;
    bool modal = false;
};

// Waits for the next message box, notes what it shows, then ticks its checkbox when asked and
// clicks the button with this text (or presses Escape when the text is empty).
void answerNextBox(SeenBox& seen, const QString& click, bool tick = false) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [&seen, click, tick, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer->deleteLater();
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        seen.modal = box->isModal();
        QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        std::sort(buttons.begin(), buttons.end(), [box](QPushButton* a, QPushButton* b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        for (QPushButton* button : buttons) {
            seen.buttons << button->text();
            if (button->isDefault())
                seen.defaultButton = button->text();
        }
        if (box->checkBox())
            seen.checkbox = box->checkBox()->text();
        if (tick && box->checkBox())
            box->checkBox()->setChecked(true);
        if (click.isEmpty()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
            return;
        }
        for (QPushButton* button : buttons) {
            if (button->text() == click)
                button->click();
        }
    });
    timer->start();
}

const QList<PreflightWarning> kKnown = {
    {QStringLiteral("blocklist"), QStringLiteral("Blur"), QStringLiteral("Clip L1 node 2"), {}}};
const QList<PreflightWarning> kLabel = {{QStringLiteral("legacy"), QStringLiteral("Soft"),
                                         QStringLiteral("node 2"), QStringLiteral("Soft")}};

} // namespace

TEST(MessageBoxCaptureAlerts, OverwriteQuestion) {
    MessageBoxCaptureAlerts alerts;
    SeenBox seen;
    answerNextBox(seen, QStringLiteral("Overwrite"));
    EXPECT_TRUE(alerts.showOverwriteConfirmation(QStringLiteral("Look.cube")));
    EXPECT_EQ(seen.text, QStringLiteral("File Already Exists"));
    EXPECT_EQ(seen.informativeText,
              QStringLiteral("\"Look.cube\" already exists. Do you want to overwrite it?"));
    EXPECT_EQ(seen.buttons, QStringList({QStringLiteral("Overwrite"), QStringLiteral("Cancel")}));
    EXPECT_EQ(seen.defaultButton, QStringLiteral("Overwrite"));
    EXPECT_EQ(seen.checkbox, std::nullopt);
    EXPECT_TRUE(seen.modal);

    for (const QString& click : {QStringLiteral("Cancel"), QString()}) {
        answerNextBox(seen, click);
        EXPECT_FALSE(alerts.showOverwriteConfirmation(QStringLiteral("Look.cube"))) << click.toStdString();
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
        answerNextBox(seen, c.click, c.tick);
        const PreflightAnswer answer = alerts.showPreflightWarning(c.warnings);
        EXPECT_EQ(answer.choice, c.expected.choice) << c.click.toStdString();
        EXPECT_EQ(answer.dontWarnAgain, c.expected.dontWarnAgain) << c.click.toStdString();
        const AlertContent content = preflightAlertContent(c.warnings);
        EXPECT_EQ(seen.text, content.messageText);
        EXPECT_EQ(seen.informativeText, content.informativeText);
        EXPECT_EQ(seen.buttons, content.buttons);
        EXPECT_EQ(seen.defaultButton, content.buttons.first());
        EXPECT_EQ(seen.checkbox, QStringLiteral("Don't warn again this session"));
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
