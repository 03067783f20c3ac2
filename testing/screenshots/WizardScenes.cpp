// The setup wizard: every step, and the prerequisites step in its passing and failing states.
// The checks run against a made-up interpreter that answers like a machine with the colour
// application installed, so every state can be drawn without one.
#include "app/platform/PlatformPaths.h"
#include "app/resolve/PrerequisitesState.h"
#include "app/windows/setup/PrerequisitesStep.h"
#include "app/windows/setup/ResolveSetupStep.h"
#include "app/windows/setup/SetupWizardView.h"
#include "testing/screenshots/ScreenshotScene.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>

namespace {

// What the made-up interpreter's connection probe prints.
struct Machine {
    // False leaves no interpreter script at the only interpreter candidate.
    bool pythonInstalled = true;
    // False leaves the application folder and its script library unmade.
    bool applicationInstalled = true;
    // Written to answer.json, whose contents the fake interpreter prints for every probe but the
    // platform one.
    QString connectionAnswer;
};

const QString kConnected =
    QStringLiteral(R"({"fusionscript": true, "connected": true, "version": [20, 2, 0, 0], )"
                   R"("version_string": "20.2.0", "error": null})");
// The connected answer with an older version, for the old-version state.
const QString kOldVersion =
    QStringLiteral(R"({"fusionscript": true, "connected": true, "version": [19, 1, 3, 0], )"
                   R"("version_string": "19.1.3", "error": null})");
// The import failing: nothing connected, no version, and an error text for the step to show.
const QString kLibraryFails = QStringLiteral(
    R"({"fusionscript": false, "connected": false, "version": null, "version_string": null, )"
    R"("error": "ImportError: dlopen(fusionscript.so): wrong ELF class: ELFCLASS32"})");

// The one file that answer() writes and the fake interpreter reads, so rewriting it between runs
// changes what the next probe prints.
QString answerPath(ScreenshotContext& c) {
    return c.dir().filePath(QStringLiteral("answer.json"));
}

// Sets what the next connection probe prints.
void answer(ScreenshotContext& c, const QString& text) {
    // Truncate so a shorter answer leaves no tail of the previous one.
    QFile file(answerPath(c));
    (void)file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toUtf8());
}

// Pumps events for up to five seconds until neither the connection check nor the scripting check
// is still checking; on timeout the step is drawn as it stands.
void settle(zv::PrerequisitesState& checks) {
    (void)QTest::qWaitFor(
        [&] {
            return checks.resolveConnected() != zv::PrereqStatus::checking &&
                   checks.scriptingWorks() != zv::PrereqStatus::checking;
        },
        5000);
}

// Checks over a temporary tree: an interpreter script and an application folder with its library.
std::unique_ptr<zv::PrerequisitesState> checksOn(ScreenshotContext& c, const Machine& machine) {
    // Narrows the Linux candidates to one application path and one interpreter path inside the
    // temporary directory, so nothing installed on the real machine is found.
    zv::PlatformPaths paths = zv::linuxPlatformPaths();
    const QString app = c.dir().filePath(QStringLiteral("opt/resolve"));
    const QString python = c.dir().filePath(QStringLiteral("bin/python3"));
    paths.resolveAppCandidates = {app};
    paths.pythonCandidates = {python};
    if (machine.applicationInstalled) {
        // The library is an empty file at the suffix path the checks look for under the
        // application folder.
        QDir().mkpath(app + QStringLiteral("/libs/Fusion"));
        QFile library(app + paths.scriptLibrarySuffix);
        (void)library.open(QIODevice::WriteOnly);
    }
    answer(c, machine.connectionAnswer);
    if (machine.pythonInstalled) {
        QDir().mkpath(c.dir().filePath(QStringLiteral("bin")));
        QFile script(python);
        (void)script.open(QIODevice::WriteOnly);
        // The script branches on its second argument: one containing platform.machine gets a fixed
        // version-and-architecture line, anything else gets the answer file's contents.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "case \"$2\" in\n"
                                    "  *platform.machine*) echo '3.11.2|x86_64' ;;\n"
                                    "  *) cat '%1' ;;\n"
                                    "esac\n")
                         .arg(answerPath(c))
                         .toUtf8());
        // Without the owner execute bit the candidate could not be run as a program.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    return std::make_unique<zv::PrerequisitesState>(paths);
}

// Builds the wizard over fresh checks and moves forward with goNext as a user would; only on step
// 1, the prerequisites, does it wait for the checks. The default machine has both the interpreter
// and the application and answers connected.
zv::SetupWizardView* wizardOnStep(ScreenshotContext& c, int step,
                                  const Machine& machine = {true, true, kConnected}) {
    auto* wizard = new zv::SetupWizardView(c.services(), checksOn(c, machine));
    for (int i = 0; i < step; ++i)
        wizard->goNext();
    if (step == 1)
        settle(wizard->prerequisites());
    return wizard;
}

// The prerequisites step's whole column, notes included, as the step area scrolls through it.
QWidget* prerequisitesColumn(ScreenshotContext& c, const Machine& machine,
                             std::optional<QString> secondAnswer = std::nullopt) {
    auto* page = new QWidget;
    // A fixed width so the notes wrap and every run gives the same picture width.
    page->setFixedWidth(512);
    // The page becomes the checks' parent, so Qt deletes them with the page after the shot.
    zv::PrerequisitesState* checks = checksOn(c, machine).release();
    checks->setParent(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(new zv::PrerequisitesStep(*checks, c.services().panels));
    // Runs the checks by hand and waits for them before the picture is taken.
    checks->runChecks();
    settle(*checks);
    // A second answer reruns the checks over the rewritten file, so the column shows the state
    // reached after the first, e.g. an old version and then the library failing.
    if (secondAnswer) {
        answer(c, *secondAnswer);
        checks->runChecks();
        settle(*checks);
    }
    return page;
}

// Runs during static initialisation; main calls each lambda later with a fresh context.
const bool registered = registerScreenshotScenes({
    {QStringLiteral("setup-0-welcome"),
     [](ScreenshotContext& c) -> QWidget* {
         return wizardOnStep(c, 0);
     }},
    {QStringLiteral("setup-1-prerequisites-passed"),
     [](ScreenshotContext& c) -> QWidget* {
         return wizardOnStep(c, 1);
     }},
    {QStringLiteral("setup-1-prerequisites-nothing-found"),
     [](ScreenshotContext& c) -> QWidget* {
         // No interpreter and no application; with no script, nothing prints the answer.
         return wizardOnStep(c, 1, {false, false, kConnected});
     }},
    {QStringLiteral("setup-1-prerequisites-old-version"),
     [](ScreenshotContext& c) -> QWidget* {
         return wizardOnStep(c, 1, {true, true, kOldVersion});
     }},
    {QStringLiteral("setup-1-prerequisites-library-fails"),
     [](ScreenshotContext& c) -> QWidget* {
         return wizardOnStep(c, 1, {true, true, kLibraryFails});
     }},
    {QStringLiteral("setup-1-column-nothing-found"),
     [](ScreenshotContext& c) -> QWidget* {
         return prerequisitesColumn(c, {false, false, kConnected});
     }},
    {QStringLiteral("setup-1-column-old-version-then-library-fails"),
     [](ScreenshotContext& c) -> QWidget* {
         return prerequisitesColumn(c, {true, true, kOldVersion}, kLibraryFails);
     }},
    {QStringLiteral("setup-2-plugin"),
     [](ScreenshotContext& c) -> QWidget* {
         return wizardOnStep(c, 2);
     }},
    {QStringLiteral("setup-2-plugin-install-failed"),
     [](ScreenshotContext& c) -> QWidget* {
         // The demo application carries no plug-in bundle, so the install fails and says why.
         c.pluginManager().installPlugin();
         return wizardOnStep(c, 2);
     }},
    {QStringLiteral("setup-3-resolve-setup-1"),
     [](ScreenshotContext& c) -> QWidget* {
         return wizardOnStep(c, 3);
     }},
    {QStringLiteral("setup-3-screenshot-missing"),
     [](ScreenshotContext&) -> QWidget* {
         // Built directly with no image but with the file it expects, for the missing-screenshot
         // state.
         const zv::ResolveSetupPage page = zv::resolveSetupPage(1, true);
         return new zv::ResolveSetupStep(page.title, page.details, std::nullopt, page.expectedFile);
     }},
    {QStringLiteral("setup-4-resolve-setup-2"),
     [](ScreenshotContext& c) -> QWidget* {
         return wizardOnStep(c, 4);
     }},
    {QStringLiteral("setup-5-node-graph"),
     [](ScreenshotContext& c) -> QWidget* {
         return wizardOnStep(c, 5);
     }},
    {QStringLiteral("setup-6-output-directory"),
     [](ScreenshotContext& c) -> QWidget* {
         return wizardOnStep(c, 6);
     }},
    {QStringLiteral("setup-6-output-directory-empty"),
     [](ScreenshotContext& c) -> QWidget* {
         // Set before the wizard is built so step 6 starts empty.
         c.settings().setOutputDirectory(QString());
         return wizardOnStep(c, 6);
     }},
    {QStringLiteral("setup-6-output-directory-refused"),
     [](ScreenshotContext& c) -> QWidget* {
         // A path with a line break in it, which the step refuses.
         c.settings().setOutputDirectory(QStringLiteral("/home/u/nl\nLUTs"));
         return wizardOnStep(c, 6);
     }},
    {QStringLiteral("setup-7-ready"),
     [](ScreenshotContext& c) -> QWidget* {
         return wizardOnStep(c, 7);
     }},
});

} // namespace
