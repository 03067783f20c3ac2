/*
 * Tests planCapture, which turns the capture settings and an optional custom export into either a
 * CapturePlan or a CaptureError, before any file is touched. A plan holds the file name, the
 * output path, whether to ask before overwriting, the DRX choice, whether to increment the index,
 * and the request content. The tests also check how a custom filename is normalised and validated,
 * and which folder characters refuse the LUT folder or the still's folder. They check that the
 * planned output path comes through the request line and the plug-in's own path rule unchanged.
 * Each test opens fresh settings from its own SettingsStore.
 */
#include "app/capture/CapturePlan.h"

#include "CaptureFolderCases.h"
#include "SettingsStore.h"
#include "app/capture/CaptureSettings.h"
#include "app/capture/TriggerFileManager.h"
#include "common/LutOutputPath.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// Expects a plan. On a refusal it records a failure and returns an empty plan, so the caller can
// go on comparing.
CapturePlan planned(const CaptureSettings& settings,
                    const std::optional<CaptureExportOverride>& exportOverride = std::nullopt) {
    const auto plan = planCapture(settings, exportOverride);
    EXPECT_TRUE(std::holds_alternative<CapturePlan>(plan));
    return std::holds_alternative<CapturePlan>(plan) ? std::get<CapturePlan>(plan) : CapturePlan{};
}

// Gives the refusal, or nullopt when a plan was made.
std::optional<CaptureError> refusal(const CaptureSettings& settings,
                                    const std::optional<CaptureExportOverride>& exportOverride) {
    const auto plan = planCapture(settings, exportOverride);
    if (const CaptureError* error = std::get_if<CaptureError>(&plan))
        return *error;
    return std::nullopt;
}

// A custom export into /exports under the given name; every other choice keeps its default.
CaptureExportOverride customExport(QString filename) {
    CaptureExportOverride choices;
    choices.outputDirectory = QStringLiteral("/exports");
    choices.filename = std::move(filename);
    return choices;
}

} // namespace

TEST(CustomFilename, IsNormalisedThenChecked) {
    struct Case {
        const char* given;
        const char* normalised;
        bool valid;
    };
    // Normalising trims whitespace at both ends, removes one trailing ".cube" in any letter case,
    // then trims again: "Look .Cube" becomes "Look " and then "Look". Validation then refuses an
    // empty name, a slash, a colon, "." and "..", but not "..." or a backslash.
    const Case cases[] = {
        {" Grade.CUBE ", "Grade", true},
        {"\tLook\n", "Look", true},
        {"Look.cube.cube", "Look.cube", true},
        {"Look .Cube", "Look", true},
        {".cube", "", false},
        {"  ", "", false},
        {"shots/Look", "shots/Look", false},
        {"C:Look", "C:Look", false},
        {"Look.cub", "Look.cub", true},
        // A backslash separates no folders here: one name inside the folder.
        {"..\\Look", "..\\Look", true},
        {"..", "..", false},
        {".", ".", false},
        {"...", "...", true},
    };
    for (const Case& c : cases) {
        const QString name = normalizedCustomFilename(QString::fromUtf8(c.given));
        EXPECT_EQ(name, QString::fromUtf8(c.normalised)) << c.given;
        EXPECT_EQ(isValidCustomFilename(name), c.valid) << c.given;
    }
    // A NUL inside the name also makes it invalid.
    EXPECT_FALSE(isValidCustomFilename(QStringLiteral("Look") + QChar(0) + QStringLiteral("x")));
}

TEST(CapturePlan, RefusesWhatCannotBeCapturedBeforeAnythingIsTouched) {
    SettingsStore store;
    const auto settings = store.open();
    // Fresh settings have no output folder, so the plan is refused.
    EXPECT_EQ(refusal(*settings, std::nullopt), CaptureError::noOutputDirectory);

    CaptureExportOverride noFolder = customExport(QStringLiteral("Look"));
    noFolder.outputDirectory.clear();
    EXPECT_EQ(refusal(*settings, noFolder), CaptureError::noOutputDirectory);
    // " a/b.cube" normalises to "a/b", which holds a slash.
    EXPECT_EQ(refusal(*settings, customExport(QStringLiteral(" a/b.cube"))),
              CaptureError::invalidFilename);
    // ".CUBE" normalises to an empty name.
    EXPECT_EQ(refusal(*settings, customExport(QStringLiteral(".CUBE"))),
              CaptureError::invalidFilename);

    CaptureExportOverride wantsDrx = customExport(QStringLiteral("Look"));
    wantsDrx.exportDrx = true;
    // Asking for a DRX still needs the settings' DRX folder; once that is set, the same request is
    // planned.
    EXPECT_EQ(refusal(*settings, wantsDrx), CaptureError::noDrxOutputDirectory);
    settings->setDrxOutputDirectory(QStringLiteral("/stills"));
    EXPECT_EQ(refusal(*settings, wantsDrx), std::nullopt);
}

// The one rule for a capture's folders, the same wherever a folder is chosen, shown or used: the
// LUT folder must fit on a request line, the still's folder must be a path.
TEST(CapturePlan, FoldersAreRefusedOnlyForWhatCannotReachTheirFiles) {
    // Shorthands for the two refusals; each case lists what the LUT folder and the still's folder
    // expect.
    const auto lut = CaptureError::outputDirectoryCannotBeSent;
    const auto drx = CaptureError::drxDirectoryCannotBeUsed;
    struct Case {
        QStringList names;
        std::optional<CaptureError> lut;
        std::optional<CaptureError> drx;
    };
    // Blanks, backslashes and every control character except CR, LF and NUL pass for both folders.
    // Line breaks refuse only the LUT folder, and NUL refuses both.
    const Case cases[] = {
        {{QStringLiteral("plain"), QStringLiteral(" blanks "), QStringLiteral("a\\b")},
         std::nullopt,
         std::nullopt},
        {folderCases::carriedWhole(), std::nullopt, std::nullopt},
        {folderCases::lineBreaks(), lut, std::nullopt},
        {{folderCases::withNul()}, lut, drx},
    };
    for (const Case& c : cases) {
        for (const QString& name : c.names) {
            SCOPED_TRACE(name.toStdString());
            const QString folder = QStringLiteral("/mnt/") + name;
            EXPECT_EQ(folderRefusal(CaptureFolder::lut, folder), c.lut);
            EXPECT_EQ(folderRefusal(CaptureFolder::drx, folder), c.drx);
        }
    }
}

// A capture refuses a LUT folder that a request line cannot carry, a normal one and a custom
// export alike, and says why; a DRX folder never fails the plan (the still is skipped once the LUT
// is written).
TEST(CapturePlan, OnlyTheLutFolderCanRefuseACapture) {
    const std::optional<CaptureError> refused = CaptureError::outputDirectoryCannotBeSent;
    const struct {
        QString folder;
        std::optional<CaptureError> asLutFolder;
    } cases[] = {
        {QStringLiteral("/mnt/plain"), std::nullopt},
        {QStringLiteral("/mnt/tab\tfolder"), std::nullopt},
        {QStringLiteral("/mnt/esc\x1b"
                        "folder"),
         std::nullopt},
        {QStringLiteral("/mnt/nel\u0085 ls\u2028 ps\u2029"), std::nullopt},
        {QStringLiteral("/mnt/nl\nfolder"), refused},
        {QStringLiteral("/mnt/cr\rfolder"), refused},
        {QStringLiteral("/mnt/trailing\n"), refused},
        {QStringLiteral("/mnt/nul") + QChar(0) + QStringLiteral("folder"), refused},
    };
    // DRX export is on both in the settings and in the custom choices, so the still's folder is in
    // play. Each folder is tried first as the LUT folder and then as the DRX folder, where it must
    // never refuse the plan.
    SettingsStore store;
    const auto settings = store.open();
    settings->setExportDrx(true);
    CaptureExportOverride choices = customExport(QStringLiteral("Look"));
    choices.exportDrx = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        settings->setOutputDirectory(c.folder);
        settings->setDrxOutputDirectory(QStringLiteral("/stills"));
        choices.outputDirectory = c.folder;
        EXPECT_EQ(refusal(*settings, std::nullopt), c.asLutFolder);
        EXPECT_EQ(refusal(*settings, choices), c.asLutFolder);

        settings->setOutputDirectory(QStringLiteral("/luts"));
        settings->setDrxOutputDirectory(c.folder);
        choices.outputDirectory = QStringLiteral("/luts");
        EXPECT_EQ(refusal(*settings, std::nullopt), std::nullopt);
        EXPECT_EQ(refusal(*settings, choices), std::nullopt);
    }
    EXPECT_EQ(errorDescription(CaptureError::outputDirectoryCannotBeSent),
              QStringLiteral("The LUT folder's path holds a line break or a NUL character, which "
                             "a capture request cannot carry - choose another folder"));
}

TEST(CapturePlan, NormalCaptureTakesEverythingFromTheSettings) {
    SettingsStore store;
    const auto settings = store.open();
    settings->setOutputDirectory(QStringLiteral("/luts"));
    settings->setShowName(QStringLiteral("Show"));
    settings->setLutQuality(LutQualityOption::high65);
    settings->setDecimalPrecision(6);
    settings->setClampOutput01(false);
    settings->setWarnBeforeOverwrite(false);

    // A normal capture names the file with the settings' own generator, places it under the output
    // folder with ".cube" added, and increments the index.
    CapturePlan plan = planned(*settings);
    EXPECT_EQ(plan.filename, settings->generateFilename());
    EXPECT_EQ(plan.outputPath, QStringLiteral("/luts/") + plan.filename + QStringLiteral(".cube"));
    EXPECT_FALSE(plan.askBeforeOverwrite);
    EXPECT_EQ(plan.exportDrx, std::nullopt);
    EXPECT_TRUE(plan.incrementIndex);
    TriggerContent expected;
    expected.outputPath = plan.outputPath;
    // LutQualityOption::high65 is sent as the number 65.
    expected.lutQuality = 65;
    expected.clampOutput01 = false; // precision only with useCustomPrecision, no title or text
    EXPECT_EQ(plan.content, expected);

    settings->setUseCustomPrecision(true);
    settings->setLutQuality(LutQualityOption::useResolve);
    settings->setLutTitle(QStringLiteral("Warm"));
    settings->setLutDescription(QStringLiteral("{show} {version}"));
    settings->setWarnBeforeOverwrite(true);
    plan = planned(*settings);
    // useResolve leaves the quality unset, so the request carries none. Turning on custom
    // precision now sends the precision of 6. The description is filled from its template: "{show}
    // {version}" gives "Show V001".
    expected.lutQuality.reset();
    expected.decimalPrecision = 6;
    expected.lutTitle = QStringLiteral("Warm");
    expected.lutDescription = settings->generateDescription();
    EXPECT_EQ(expected.lutDescription, QStringLiteral("Show V001"));
    EXPECT_EQ(plan.content, expected);
    EXPECT_TRUE(plan.askBeforeOverwrite);
}

TEST(CapturePlan, CustomExportTakesItsOwnChoicesAndTheSettingsTitle) {
    SettingsStore store;
    const auto settings = store.open();
    settings->setOutputDirectory(QStringLiteral("/luts"));
    settings->setWarnBeforeOverwrite(false);
    settings->setLutQuality(LutQualityOption::high64);
    settings->setLutTitle(QStringLiteral("Warm"));

    CaptureExportOverride choices = customExport(QStringLiteral(" Grade.CUBE "));
    choices.lutQuality = LutQualityOption::fast17;
    choices.decimalPrecision = 4;
    choices.clampOutput01 = false;
    choices.exportDrx = false;
    // A custom export asks before overwriting even with the setting off, never increments the
    // index, and keeps its own DRX choice.
    const CapturePlan plan = planned(*settings, choices);
    EXPECT_EQ(plan.filename, QStringLiteral("Grade"));
    EXPECT_EQ(plan.outputPath, QStringLiteral("/exports/Grade.cube"));
    EXPECT_TRUE(plan.askBeforeOverwrite);
    EXPECT_EQ(plan.exportDrx, false);
    EXPECT_FALSE(plan.incrementIndex);
    TriggerContent expected;
    expected.outputPath = plan.outputPath;
    // fast17 is sent as 17; the title still comes from the settings.
    expected.lutQuality = 17;
    expected.lutTitle = QStringLiteral("Warm");
    expected.decimalPrecision = 4; // always sent
    expected.clampOutput01 = false;
    EXPECT_EQ(plan.content, expected);

    choices.lutQuality = LutQualityOption::useResolve;
    // useResolve in the custom choices also sends no quality.
    EXPECT_EQ(planned(*settings, choices).content.lutQuality, std::nullopt);
}

// The path the capture later looks for is the one the request names, and the plug-in's rule
// leaves it as it is: line breaks as blanks, blanks trimmed at the ends, a relative folder taken
// from our working folder, an empty name refused.
TEST(CapturePlan, OutputPathIsTheFileThePlugInWrites) {
    struct Case {
        const char* folder;
        const char* name; // the whole template, through a preset of "{show}"
        std::variant<QString, CaptureError> expected;
    };
    // A relative folder is resolved against the process's current folder.
    const QString here = QDir::currentPath();
    // Worked: "my\nshow\r" turns each line break into a blank, giving "my show ", and that
    // trailing blank stays before ".cube". A name of only a line break and a tab becomes empty and
    // is refused. "/luts/../other" is not collapsed, and "A.Cube" still gets ".cube" added.
    const Case cases[] = {
        {"/luts", "Show", QStringLiteral("/luts/Show.cube")},
        {"/luts", "my\nshow\r", QStringLiteral("/luts/my show .cube")},
        {"  /luts", "A", QStringLiteral("/luts/A.cube")},
        {"luts", "A", here + QStringLiteral("/luts/A.cube")},
        {" luts/x", "A", here + QStringLiteral("/luts/x/A.cube")},
        {"/luts/../other", "A", QStringLiteral("/luts/../other/A.cube")},
        {"/luts", "A.Cube", QStringLiteral("/luts/A.Cube.cube")},
        {"/luts", "", CaptureError::emptyFilename},
        {"/luts", "\n\t", CaptureError::emptyFilename},
        {" \n", "A", CaptureError::noOutputDirectory},
        // Blanks and tabs at the ends go by the plug-in's rule, as they always have; inside, a tab
        // is part of the folder's name.
        {" \t/luts", "A", QStringLiteral("/luts/A.cube")},
        {"/my\tluts\t", "A", QStringLiteral("/my\tluts\t/A.cube")},
        // The request could not carry the folder whole.
        {"\n/luts\n", "A", CaptureError::outputDirectoryCannotBeSent},
        {"/my\nluts", "A", CaptureError::outputDirectoryCannotBeSent},
    };
    SettingsStore store;
    const auto settings = store.open();
    // A preset whose template is just {show}, so the show name set in each case is the whole file
    // name.
    NamingPreset preset{QUuid::createUuid(), "Show only", "{show}", {}, {}, {}, {}};
    settings->setSavedPresets({preset});
    settings->setSelectedPresetId(preset.id);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " | " + c.name);
        settings->setOutputDirectory(QString::fromUtf8(c.folder));
        settings->setShowName(QString::fromUtf8(c.name));
        const auto plan = planCapture(*settings, std::nullopt);
        // For a refusal case, refusal() plans again with the same settings and returns the error.
        if (const CaptureError* error = std::get_if<CaptureError>(&c.expected)) {
            EXPECT_EQ(refusal(*settings, std::nullopt), *error);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<CapturePlan>(plan));
        const CapturePlan& p = std::get<CapturePlan>(plan);
        EXPECT_EQ(p.outputPath, std::get<QString>(c.expected));
        // The name shown to the user and given to the DRX still is the file's.
        EXPECT_TRUE(p.outputPath.endsWith(u'/' + p.filename + QStringLiteral(".cube")))
            << p.filename.toStdString();
        EXPECT_EQ(p.content.outputPath, p.outputPath);
        // The request's first line is OUTPUT_PATH= followed by the path, which is why a path
        // holding a line break cannot be sent.
        EXPECT_EQ(TriggerFileManager::buildTriggerString(p.content).split(u'\n').first(),
                  QStringLiteral("OUTPUT_PATH=") + p.outputPath);
        // The plug-in's own normalisation gives the path back unchanged, so the file the plug-in
        // writes is the one the capture later looks for.
        EXPECT_EQ(QString::fromStdString(normalizeLutOutputPath(p.outputPath.toStdString())),
                  p.outputPath);
    }

    // A custom export's name and folder follow the same rule.
    const CapturePlan twoLines = planned(*settings, customExport(QStringLiteral("Day\nLook.cube")));
    // "Day\nLook.cube" loses its extension, and its line break becomes a blank.
    EXPECT_EQ(twoLines.filename, QStringLiteral("Day Look"));
    EXPECT_EQ(twoLines.outputPath, QStringLiteral("/exports/Day Look.cube"));
    CaptureExportOverride choices = customExport(QStringLiteral("Look"));
    choices.outputDirectory = QStringLiteral(" exports ");
    // " exports " loses its leading blank, but the trailing blank stays part of the relative
    // folder's name, which is joined to the current folder.
    EXPECT_EQ(planned(*settings, choices).outputPath, here + QStringLiteral("/exports /Look.cube"));
    choices.outputDirectory = QStringLiteral(" exports\n");
    // " exports\n" holds a line break that the request cannot carry.
    EXPECT_EQ(refusal(*settings, choices), CaptureError::outputDirectoryCannotBeSent);
    choices.outputDirectory = QStringLiteral("\n");
    // A folder of only a line break counts as no folder, not as one that cannot be sent.
    EXPECT_EQ(refusal(*settings, choices), CaptureError::noOutputDirectory);
}
