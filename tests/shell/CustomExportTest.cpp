// The custom-export window: its rules as a table, where its values start and what Export
// remembers, and the window's life (reuse, cancel, the capture started after it closed).

#include "app/capture/CapturePlan.h"
#include "app/capture/CaptureService.h"
#include "app/capture/CaptureSettings.h"
#include "app/resolve/ResolveConnector.h"
#include "app/shell/CustomExportForm.h"
#include "app/shell/CustomExportWindowController.h"
#include "app/windows/widgets/OpenPanels.h"
#include "tests/capture/CaptureFakes.h"
#include "tests/shell/ToolTipAsShown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zv;

namespace {

const QString kChooseFolder = QStringLiteral("Choose a LUT folder");
const QString kEnterName = QStringLiteral("Enter a filename");
const QString kSeparators = QStringLiteral("Filename cannot contain path separators");
const QString kDrxFolder =
    QStringLiteral("Choose a DRX folder in Settings, or turn off DRX export");
const QString kLutFolderRefused =
    QStringLiteral("The LUT folder's path holds a line break or a NUL character, which a capture "
                   "request cannot carry - choose another folder");

TEST(CustomExportForm, RulesApplyInOrder) {
    const struct {
        QString folder;
        QString name;
        bool drx;
        QString drxFolder;
        std::optional<QString> message;
    } cases[] = {
        {"", "", false, "", kChooseFolder},           {"", "Look", false, "", kChooseFolder},
        {"/luts", "", false, "", kEnterName},         {"/luts", " .cube ", false, "", kEnterName},
        {"/luts", "a:b", false, "", kSeparators},     {"/luts", "a/b", true, "", kSeparators},
        {"/luts", "Look", true, "", kDrxFolder},      {"/luts", "Look", true, "/drx", std::nullopt},
        {"/luts", "Look", false, "", std::nullopt},   {" ", "Look", false, "", std::nullopt},
        {"/luts", "a\\b", false, "", std::nullopt},   {"/luts", "..", false, "", kSeparators},
        {"/l\nuts", "", true, "", kLutFolderRefused}, {"/luts", "a/b", true, "/d\rrx", kSeparators},
    };
    for (const auto& c : cases) {
        CustomExportForm form;
        form.outputDirectory = c.folder;
        form.filename = c.name;
        form.exportDrx = c.drx;
        // The DRX folder is passed as an argument and is not a field of the form; the trace prints
        // folder|name so a failing row can be told apart.
        EXPECT_EQ(form.validationMessage(c.drxFolder), c.message)
            << qPrintable(c.folder + "|" + c.name);
    }
}

// The LUT folder by the capture's one rule: kept in the form, and while the capture would refuse
// it Export waits, in the capture's words. A DRX folder never stops the export: the still is
// skipped and the LUT written.
TEST(CustomExportForm, FoldersFollowTheCapturesRule) {
    // Only a line feed, a carriage return or a NUL refuses a LUT folder; tab, DEL, bell, vertical
    // tab and form feed pass. Each row is checked twice: once as the LUT folder, and once, with a
    // plain LUT folder, as the DRX folder, where it never produces a message.
    const std::optional<QString> refused = kLutFolderRefused;
    const struct {
        QString folder;
        std::optional<QString> asLutFolder;
    } cases[] = {
        {QStringLiteral("/mnt/plain"), std::nullopt},
        {QStringLiteral("/mnt/\ttabs at both ends\t"), std::nullopt},
        {QStringLiteral("/mnt/del\x7f"
                        "folder"),
         std::nullopt},
        {QStringLiteral("/mnt/bell\a vt\v ff\f"), std::nullopt},
        {QStringLiteral("/mnt/nl\nfolder"), refused},
        {QStringLiteral("/mnt/cr\rfolder"), refused},
        {QStringLiteral("/mnt/nul") + QChar(0) + QStringLiteral("folder"), refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        CustomExportForm form;
        form.outputDirectory = c.folder;
        form.filename = QStringLiteral("Look");
        form.exportDrx = true;
        EXPECT_EQ(form.validationMessage(QStringLiteral("/drx")), c.asLutFolder);
        form.outputDirectory = QStringLiteral("/luts");
        EXPECT_EQ(form.validationMessage(c.folder), std::nullopt);
    }
}

// Normalization trims whitespace, removes one trailing ".cube" in any case, and trims again. So
// "Look .cube" becomes "Look", "a.cube.cube" loses only one suffix, ".cube" becomes empty, and
// "cube" without a dot is kept.
TEST(CustomExportForm, NamesAreNormalizedOnce) {
    const std::pair<QString, QString> names[] = {
        {" Show_V001.CUBE ", "Show_V001"},
        {"a.cube.cube", "a.cube"},
        {"Look .cube", "Look"},
        {"\nLook\t", "Look"},
        {".cube", ""},
        {"cube", "cube"},
    };
    for (const auto& [typed, normalized] : names) {
        CustomExportForm form;
        form.filename = typed;
        EXPECT_EQ(form.normalizedFilename(), normalized) << qPrintable(typed);
    }
}

// A chooser that answers with the folder the test sets, and records what it was asked.
class AnsweringPanels : public OpenPanels {
public:
    // Every request is recorded before the answer is returned; answer stays nullopt until a test
    // sets it, so the chooser returns no folder by default.
    std::optional<QString> run(const OpenPanelRequest& request, QWidget*) override {
        requests.append(request);
        return answer;
    }
    std::optional<QString> answer;
    QList<OpenPanelRequest> requests;
};

// One entry per call of the controller's start callback, holding exactly what the callback was
// given.
struct Started {
    CaptureService* service;
    CaptureSettings* settings;
    CaptureExportOverride choices;
};

class CustomExportWindowTest : public ::testing::Test {
protected:
    // The panel's own settings are set to values the tests later change in the window, so a test
    // can tell that Export does not write them back.
    CustomExportWindowTest() {
        m_settings.setShowName(QStringLiteral("Show"));
        m_settings.setLutQuality(LutQualityOption::standard33);
        m_settings.setDecimalPrecision(8);
        m_settings.setClampOutput01(true);
    }

    // The view exists only while the window is shown, so call this only after show() and before
    // the window closes.
    CustomExportView& view() { return *m_controller.view(); }
    // Returns nullptr when no button has that text; callers dereference it directly, so a renamed
    // button makes the test crash rather than fail.
    QPushButton* button(const QString& text) {
        for (QPushButton* b : view().findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }
    // Visibility is judged relative to the view, so a hidden rule message with the same text does
    // not count as shown.
    bool shows(const QString& text) {
        for (QLabel* label : view().findChildren<QLabel*>()) {
            if (label->text() == text && label->isVisibleTo(&view())) {
                return true;
            }
        }
        return false;
    }

    QTemporaryDir m_dir;
    CaptureSettings m_settings{
        std::make_unique<QSettings>(m_dir.filePath("s.ini"), QSettings::IniFormat),
        linuxPlatformPaths()};
    ResolveConnector m_connector{linuxPlatformPaths()};
    test::ScriptedCaptureAlerts m_alerts;
    test::RecordingNotifier m_notifier;
    CaptureService m_service{m_connector, TriggerFileManager(m_dir.path()), m_alerts, m_notifier};
    AnsweringPanels m_panels;
    QList<Started> m_started;
    // The controller gets this callback in place of starting a real capture; it checks that the
    // window has already closed and records the arguments it was given.
    CustomExportWindowController m_controller{
        m_settings, m_service, m_panels,
        [this](CaptureService& s, CaptureSettings& settings, const CaptureExportOverride& c) {
            EXPECT_EQ(m_controller.window(), nullptr) << "the window closes first";
            m_started.append({&s, &settings, c});
        }};
};

TEST_F(CustomExportWindowTest, FirstUseAsksForAFolderAndExportsTheChoicesOnce) {
    m_controller.show();
    ASSERT_NE(m_controller.window(), nullptr);
    EXPECT_EQ(m_controller.window()->windowTitle(), QStringLiteral("Custom Export"));
    EXPECT_TRUE(shows(QStringLiteral("No LUT folder selected")));
    EXPECT_TRUE(shows(kChooseFolder));
    EXPECT_FALSE(button("Export")->isEnabled());
    // With nothing remembered yet, the filename comes from generateFilename and the size and
    // precision come from the panel settings.
    EXPECT_EQ(view().form().filename, m_settings.generateFilename());
    EXPECT_EQ(view().form().lutQuality, LutQualityOption::standard33);
    EXPECT_EQ(view().form().decimalPrecision, 8);

    m_panels.answer = m_dir.filePath("out");
    view().selectOutputDirectory();
    EXPECT_EQ(m_panels.requests.last().message,
              QStringLiteral("Select output directory for this LUT"));
    // On first use there is no remembered folder, so the chooser opens without a start directory.
    EXPECT_TRUE(m_panels.requests.last().startDirectory.isEmpty());
    EXPECT_FALSE(shows(kChooseFolder));
    EXPECT_TRUE(button("Export")->isEnabled());

    auto* name = view().findChild<QLineEdit*>();
    name->clear();
    QTest::keyClicks(name, QStringLiteral("  Grade_V001.CUBE "));
    view().findChild<QComboBox*>()->setCurrentIndex(4); // 65x65x65
    view().findChild<QSpinBox*>()->setValue(6);
    // The first checkbox is the clamp box; unchecking it gives the false clamp value expected in
    // the override.
    view().findChildren<QCheckBox*>().at(0)->setChecked(false); // clamp
    QTest::mouseClick(button("Export"), Qt::LeftButton);
    // A zero wait lets queued events run, so a start that the click posts has happened before it
    // is checked.
    QTest::qWait(0);

    ASSERT_EQ(m_started.size(), 1);
    EXPECT_EQ(m_started[0].service, &m_service);
    // The typed "  Grade_V001.CUBE " arrives normalized as "Grade_V001", and combo index 4 arrives
    // as high65.
    EXPECT_EQ(m_started[0].choices,
              (CaptureExportOverride{m_dir.filePath("out"), "Grade_V001", LutQualityOption::high65,
                                     6, false, false}));
    EXPECT_EQ(m_controller.window(), nullptr);
    // Remembered for the next form; the panel's own settings stay.
    EXPECT_EQ(m_settings.lastCustomExportDirectory(), m_dir.filePath("out"));
    EXPECT_EQ(m_settings.lutQuality(), LutQualityOption::standard33);
    EXPECT_EQ(m_settings.decimalPrecision(), 8);
    EXPECT_TRUE(m_settings.clampOutput01());
    m_controller.show();
    const CustomExportForm next = view().form();
    EXPECT_EQ(next.outputDirectory, m_dir.filePath("out"));
    EXPECT_EQ(next.filename, m_settings.generateFilename());
    // The next form starts from the remembered LUT controls (65, 6, no clamp), but the filename is
    // generated fresh.
    EXPECT_EQ(next.lutQuality, LutQualityOption::high65);
    EXPECT_EQ(next.decimalPrecision, 6);
    EXPECT_FALSE(next.clampOutput01);
    view().selectOutputDirectory();
    // After one export the chooser opens at the remembered folder.
    EXPECT_EQ(m_panels.requests.last().startDirectory, m_dir.filePath("out"));
}

TEST_F(CustomExportWindowTest, CancelAndEscapeRememberNothingAndASecondShowReusesTheWindow) {
    m_settings.setLastCustomExportDirectory(m_dir.path());
    m_controller.show();
    QWidget* first = m_controller.window();
    view().findChild<QLineEdit*>()->setText(QStringLiteral("edited"));
    view().findChild<QSpinBox*>()->setValue(3);
    // Showing again while the window is open reuses the same window and resets its controls,
    // discarding the edited name and precision.
    m_controller.show();
    EXPECT_EQ(m_controller.window(), first);
    EXPECT_EQ(view().form().decimalPrecision, 8) << "a new show starts from the initial values";
    EXPECT_EQ(view().findChild<QLineEdit*>()->text(), m_settings.generateFilename());

    QTest::mouseClick(button("Cancel"), Qt::LeftButton);
    EXPECT_EQ(m_controller.window(), nullptr);
    m_controller.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_controller.window()));
    QTest::keyClick(view().findChild<QLineEdit*>(), Qt::Key_Escape);
    EXPECT_EQ(m_controller.window(), nullptr);
    // Neither Cancel nor Escape stores LUT controls, and neither starts a capture.
    EXPECT_FALSE(m_settings.hasLastCustomExportLutControls());
    EXPECT_TRUE(m_started.isEmpty());
}

TEST_F(CustomExportWindowTest, ReturnExportsButNotWhileACaptureRuns) {
    m_settings.setLastCustomExportDirectory(m_dir.path());
    // While a capture runs, Export is disabled and Return does nothing; switching back to idle
    // enables it again without showing the window again.
    m_service.setState(CaptureState::capturing());
    m_controller.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_controller.window()));
    auto* name = view().findChild<QLineEdit*>();
    EXPECT_FALSE(button("Export")->isEnabled());
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(m_started.isEmpty());

    m_service.setState(CaptureState::idle());
    EXPECT_TRUE(button("Export")->isEnabled());
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(m_started.size(), 1);
    // The name field was never edited, so the generated name is exported as it is.
    EXPECT_EQ(m_started[0].choices.filename, m_settings.generateFilename());
}

// While the size list is open, Return picks the entry and Escape closes the list; the window stays
// and exports nothing. Only a Return no control takes presses Export.
TEST_F(CustomExportWindowTest, ReturnAndEscapeInAnOpenListStayInTheList) {
    m_settings.setLastCustomExportDirectory(m_dir.path());
    m_controller.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_controller.window()));
    auto* sizes = view().findChild<QComboBox*>();
    // The same steps run for Return and for Escape: the popup is opened, entry 1 is made current,
    // then the key is sent to the list.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        sizes->setFocus();
        sizes->showPopup();
        QAbstractItemView* list = sizes->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        list->setCurrentIndex(list->model()->index(1, 0)); // 17x17x17 (Fast)
        QTest::keyClick(list, key);
        ASSERT_NE(m_controller.window(), nullptr) << "the window closed on " << key;
        EXPECT_FALSE(list->window()->isVisible());
        EXPECT_TRUE(m_started.isEmpty());
    }
    // fast17 is set by the Return pass; the Escape pass closes the list and the size stays fast17.
    EXPECT_EQ(view().form().lutQuality, LutQualityOption::fast17);

    // With the list closed, Return on the combo is taken by no control and presses Export.
    QTest::keyClick(sizes, Qt::Key_Return);
    ASSERT_EQ(m_started.size(), 1);
    EXPECT_EQ(m_started[0].choices.lutQuality, LutQualityOption::fast17);
    EXPECT_EQ(m_controller.window(), nullptr);
}

// The window is the form's size: its title stands at the form's own margin from the top, and the
// window keeps its height as a rule's message comes and goes.
TEST_F(CustomExportWindowTest, TheTitleStandsAtTheTopWhateverTheMessage) {
    m_controller.show();
    QWidget* window = m_controller.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QLabel* title = nullptr;
    for (QLabel* label : view().findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Custom Export"))
            title = label;
    }
    ASSERT_TRUE(title);
    // The size is taken while the rule message is shown; it must be unchanged after choosing a
    // folder hides the message.
    const QSize withMessage = window->size();
    const int margin = view().layout()->contentsMargins().top();
    EXPECT_TRUE(shows(kChooseFolder));
    EXPECT_EQ(title->mapTo(window, QPoint()).y(), margin);

    m_panels.answer = m_dir.filePath("out");
    view().selectOutputDirectory();
    QApplication::processEvents();
    EXPECT_FALSE(shows(kChooseFolder));
    EXPECT_EQ(window->size(), withMessage);
    EXPECT_EQ(title->mapTo(window, QPoint()).y(), margin);
    // bottom() is inclusive, so height - 1 means the view reaches the window's last row.
    EXPECT_EQ(view().geometry().bottom(), window->height() - 1)
        << "nothing below the buttons' margin";
}

// Each rule's message is read whole inside the window, the longest (a folder refused for a control
// character in its path) on two lines.
TEST_F(CustomExportWindowTest, EveryMessageFitsTheWindow) {
    const struct {
        QString folder;
        QString message;
    } cases[] = {
        {QString(), kChooseFolder},
        {m_dir.filePath(QStringLiteral("Reel\n07")), kLutFolderRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // An empty folder gives kChooseFolder; a folder whose path holds a line break gives the
        // refused-folder message, the longest one.
        m_settings.setLastCustomExportDirectory(c.folder);
        m_controller.show();
        QWidget* window = m_controller.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QLabel* shown = nullptr;
        for (QLabel* label : view().findChildren<QLabel*>()) {
            if (label->text() == c.message && label->isVisibleTo(&view()))
                shown = label;
        }
        ASSERT_TRUE(shown) << "the message is not shown";
        // For a wrapped label this is the height needed at its current width; otherwise it is one
        // line of text.
        const int lines = shown->wordWrap() ? shown->heightForWidth(shown->width())
                                            : shown->fontMetrics().height();
        EXPECT_LE(lines, shown->height());
        // A wrapped message may take up to two content widths, that is two lines; an unwrapped one
        // must fit in one.
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(c.message),
                  shown->wordWrap() ? 2 * shown->contentsRect().width()
                                    : shown->contentsRect().width());
        EXPECT_TRUE(window->rect().contains(QRect(shown->mapTo(window, QPoint()), shown->size())));
        // Cancel closes the window, so the next row's show() starts from that row's remembered
        // folder.
        QTest::mouseClick(button("Cancel"), Qt::LeftButton);
    }
}

// The window opens ready for typing a name: the file-name field has the focus, its text selected.
TEST_F(CustomExportWindowTest, TheWindowOpensWithTheFileNameSelected) {
    m_controller.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_controller.window()));
    auto* name = view().findChild<QLineEdit*>();
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_FALSE(name->text().isEmpty());
    // The whole generated name is selected, so the first keystroke replaces it, as the typed
    // "Typed" check below confirms.
    EXPECT_EQ(name->selectedText(), name->text());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed"));
    EXPECT_EQ(view().form().filename, QStringLiteral("Typed"));
}

} // namespace

// A folder's name is outside text: the window shows it, and its tool tip, as it stands.
TEST_F(CustomExportWindowTest, TheFolderIsShownAsPlainText) {
    // A folder name holding markup must appear as literal text: exactly one label shows it, in
    // plain text format.
    const QString folder = m_dir.filePath(QStringLiteral("<b>Grade</b>_<img src=\"x.png\">"));
    m_settings.setLastCustomExportDirectory(folder);
    m_controller.show();
    int shown = 0;
    for (QLabel* label : view().findChildren<QLabel*>()) {
        if (!label->text().contains(QStringLiteral("<b>Grade</b>")))
            continue;
        ++shown;
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        const QString tip = label->toolTip();
        // The tool tip is compared as it would be displayed, and must show the folder unchanged.
        EXPECT_EQ(test::toolTipAsShown(tip), folder);
    }
    EXPECT_EQ(shown, 1);
}
