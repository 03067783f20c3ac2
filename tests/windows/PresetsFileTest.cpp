/*
 * Tests exporting naming presets to a JSON file and importing them back through PresetsTab, with
 * the settings fixture's scripted dialogs answering the save and open panels. importFile queues a
 * path as the next panel answer before calling importPresets, and with no queued answer a panel
 * acts as cancelled. Export writes an indented array of records with sorted keys. Import checks
 * the file's kind, size, shape, member types and lengths, and the room left in the list before
 * adding anything. Any refusal shows one alert whose text the tab also keeps, and
 * importPresetsFile and encodePresets are also called directly.
 */
#include "app/windows/settings/PresetsFile.h"

#include "SettingsWindowFixture.h"
#include "app/windows/settings/PresetsTab.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <sys/stat.h>

namespace zv {
namespace {

// Every import refusal starts with this text, followed by the reason.
const QString kImportPrefix = QStringLiteral("Failed to import presets: ");

NamingPreset preset(const char* name, const char* show) {
    return {QUuid::createUuid(),
            QString::fromUtf8(name),
            QStringLiteral("{show}_{version}"),
            QString::fromUtf8(show),
            {},
            {},
            {}};
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One JSON member with a string value: member("id", "1234") gives "id": "1234". The value is
// inserted as it stands, without escaping.
QString member(const QString& key, const QString& value) {
    return QStringLiteral("\"%1\": \"%2\"").arg(key, value);
}

// One JSON object with the seven members; extra text goes in before the closing brace.
QByteArray record(const QString& name, const QString& extra = {}, bool withNote = true,
                  const QString& id = canonicalUuidText(QUuid::createUuid())) {
    // The id defaults to a fresh canonical UUID. Passing false for withNote leaves out the note
    // member, which makes the record one the import refuses.
    QStringList members{member("id", id),   member("name", name), member("template", "{show}"),
                        member("show", ""), member("idt", ""),    member("odt", "")};
    if (withNote)
        members << member("note", "");
    if (!extra.isEmpty())
        members << extra;
    // Members are joined in the order built, so any extra text lands after note and just before
    // the closing brace.
    return ("{" + members.join(", ") + "}").toUtf8();
}

class PresetsFileTest : public SettingsWindowTest {
protected:
    // Built on first use, so a test can prepare the settings before the tab reads them.
    PresetsTab& tab() {
        if (!m_tab)
            m_tab = std::make_unique<PresetsTab>(services());
        return *m_tab;
    }
    // Imports the file through the tab as the user would.
    void importFile(const QString& file) {
        dialogs.answers.push_back(path(file));
        tab().importPresets();
    }

private:
    std::unique_ptr<PresetsTab> m_tab;
};

// With nothing stored, the export writes the implicit Default. The text checks show four-space
// indentation per level and keys in alphabetical order.
TEST_F(PresetsFileTest, ExportWritesIndentedSortedRecordsOfTheDefaultWhenNothingIsStored) {
    dialogs.answers.push_back(path("out.json"));
    tab().exportPresets();
    ASSERT_EQ(dialogs.saves.size(), 1u);
    EXPECT_EQ(dialogs.saves[0].message, QStringLiteral("Export naming presets"));
    EXPECT_EQ(dialogs.saves[0].prompt, QStringLiteral("Export"));
    EXPECT_EQ(dialogs.saves[0].proposedName, QStringLiteral("ZeloVantis_Presets.json"));
    EXPECT_TRUE(dialogs.alerts.empty());

    const QByteArray text = readAll(path("out.json"));
    // Four spaces before the record's brace and eight before its first key show the array indented
    // by four per level.
    EXPECT_TRUE(text.contains("\n    {\n        \"id\"")) << text.toStdString();
    QStringList keys;
    for (const auto& m :
         QRegularExpression(QStringLiteral("\"(\\w+)\":")).globalMatch(QString::fromUtf8(text))) {
        keys << m.captured(1);
    }
    // The seven keys of the single record appear in alphabetical order.
    EXPECT_EQ(keys, (QStringList{"id", "idt", "name", "note", "odt", "show", "template"}));
    const QJsonObject object = QJsonDocument::fromJson(text).array().at(0).toObject();
    EXPECT_EQ(object.value("name").toString(), QStringLiteral("Default"));
    EXPECT_EQ(object.value("template").toString(),
              QStringLiteral("{show}_{idt}-{odt}_{note}_{version}"));
    EXPECT_EQ(object.value("id").toString(), canonicalUuidText(NamingPreset::defaultPreset().id));
    EXPECT_EQ(object.value("show").toString(), QString());
    EXPECT_FALSE(settings->savedPresetsData().size()) << "export stores nothing";
}

// Two imports of the same two-preset file add four copies after the two stored ones, so names
// repeat A, B, and i % 2 maps each preset to its source.
TEST_F(PresetsFileTest, ExportThenImportAppendsCopiesWithNewIdsInOrderAndSelectsTheLast) {
    const QList<NamingPreset> stored{preset("A", "a"), preset("B", "b")};
    settings->setSavedPresets(stored);
    settings->setSelectedPresetId(stored[0].id);
    dialogs.answers.push_back(path("presets.json"));
    tab().exportPresets();

    importFile("presets.json");
    importFile("presets.json");
    ASSERT_TRUE(dialogs.alerts.empty());
    EXPECT_EQ(dialogs.opens.at(0).message, QStringLiteral("Import naming presets"));
    EXPECT_EQ(dialogs.opens.at(0).prompt, QStringLiteral("Import"));

    const QList<NamingPreset> after = settings->savedPresets();
    ASSERT_EQ(after.size(), 6);
    QSet<QUuid> ids;
    for (qsizetype i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].name, stored[i % 2].name);
        EXPECT_EQ(after[i].show, stored[i % 2].show);
        ids.insert(after[i].id);
    }
    EXPECT_EQ(ids.size(), 6) << "every imported preset gets a new id";
    EXPECT_EQ(tab().selectedPresetId(), after.last().id);
    EXPECT_EQ(settings->selectedPresetId(), stored[0].id) << "the active preset stays";
}

// Importing into an unwritten store keeps the implicit Default first. The extra member is dropped
// and never reaches the stored data.
TEST_F(PresetsFileTest, ImportIntoAFreshStoreKeepsTheDefaultFirstAndIgnoresExtraMembers) {
    writeFile("in.json", "[" + record("One", member("extra", "x")) + ",\n" + record("Two") + "]");
    importFile("in.json");
    ASSERT_TRUE(dialogs.alerts.empty());
    const QList<NamingPreset> after = settings->savedPresets();
    QStringList names;
    for (const NamingPreset& p : after)
        names << p.name;
    EXPECT_EQ(names, (QStringList{"Default", "One", "Two"}));
    EXPECT_FALSE(settings->savedPresetsData().contains("extra"));
}

TEST_F(PresetsFileTest, RefusedFilesAddNothingAndSayWhy) {
    struct Case {
        const char* label;
        QByteArray content;
        QString message; // exact, or the start when prefixOnly
        bool prefixOnly;
    };
    // big padded with kPresetsFileMaxBytes blanks is always over the byte limit, since big itself
    // is not empty.
    const QByteArray big = "[" + record(QString(600000, QChar(u'x'))) + "]";
    const Case cases[] = {
        {"not json", "[{", kImportPrefix, true},
        {"an object, not an array", record("One"), kImportPrefix, true},
        {"one record without note", "[" + record("One") + "," + record("Two", {}, false) + "]",
         kImportPrefix, true},
        {"id not a UUID", "[" + record("One", {}, true, "1234") + "]", kImportPrefix, true},
        {"a member not a string",
         "[" + record("One", {}, true).replace("\"show\": \"\"", "\"show\": 5") + "]",
         kImportPrefix, true},
        {"empty array", "[]", QStringLiteral("The file contains no presets."), false},
        {"larger than 4 MB", big + QByteArray(kPresetsFileMaxBytes, ' '),
         kImportPrefix + QStringLiteral("the file is larger than 4 MB"), false},
        {"member longer than 1000", "[" + record(QString(1001, QChar(u'n'))) + "]",
         kImportPrefix + QStringLiteral("\"name\" of preset 1 is longer than 1000 characters"),
         false},
    };
    const QList<NamingPreset> stored{preset("A", "a")};
    settings->setSavedPresets(stored);
    // Built before the loop so every case imports into the same tab and the same stored list.
    tab();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dialogs.alerts.clear();
        writeFile("bad.json", c.content);
        importFile("bad.json");
        ASSERT_EQ(dialogs.alerts.size(), 1u);
        EXPECT_EQ(dialogs.alerts[0].first, QStringLiteral("Import Error"));
        const QString& message = dialogs.alerts[0].second;
        if (c.prefixOnly) {
            EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
            EXPECT_GT(message.size(), c.message.size()) << "the reason follows";
        } else {
            EXPECT_EQ(message, c.message);
        }
        // The tab keeps the alert text, so the message can be read back after the alert closes.
        EXPECT_EQ(tab().importErrorMessage(), message);
        EXPECT_EQ(settings->savedPresets(), stored);
        // A refused import leaves no preset selected.
        EXPECT_FALSE(tab().selectedPresetId());
    }
    // A member of exactly 1000 characters is taken.
    writeFile("edge.json", "[" + record(QString(1000, QChar(u'n'))) + "]");
    dialogs.alerts.clear();
    importFile("edge.json");
    EXPECT_TRUE(dialogs.alerts.empty());
    // The stored A plus the one imported preset.
    EXPECT_EQ(settings->savedPresets().size(), 2);
}

// Opening a missing file and saving into a missing folder each give one alert with their own
// message prefix; the export alert also carries the Import Error title.
TEST_F(PresetsFileTest, MissingFileAndUnwritableFolderFailWithTheirPrefix) {
    importFile("no-such.json");
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_TRUE(dialogs.alerts[0].second.startsWith(kImportPrefix));

    dialogs.answers.push_back(path("no-such-folder/out.json"));
    tab().exportPresets();
    ASSERT_EQ(dialogs.alerts.size(), 2u);
    EXPECT_EQ(dialogs.alerts[1].first, QStringLiteral("Import Error"));
    EXPECT_TRUE(dialogs.alerts[1].second.startsWith(QStringLiteral("Failed to export presets: ")))
        << dialogs.alerts[1].second.toStdString();
    // Export does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(path("no-such-folder")));
}

// An old file of 4096 'z' bytes is replaced by a whole valid export, and the only file whose name
// starts with out.json is the export itself, so nothing temporary is left beside it.
TEST_F(PresetsFileTest, ExportReplacesAnOldFileWholeAndLeavesNoTemporaryBeside) {
    writeFile("out.json", QByteArray(4096, 'z'));
    dialogs.answers.push_back(path("out.json"));
    tab().exportPresets();
    EXPECT_TRUE(dialogs.alerts.empty());
    // Index 0 of the returned variant is the preset list, so the written file imports cleanly.
    EXPECT_EQ(importPresetsFile(path("out.json")).index(), 0u);
    EXPECT_FALSE(readAll(path("out.json")).contains('z'));
    EXPECT_EQ(QDir(path(".")).entryList({"out.json*"}, QDir::Files), QStringList{"out.json"});
}

// The editor, the list, the export and the import share one table of limits: the longest list
// of the longest presets, every character of the kind that takes the most bytes, is written and
// read back whole.
TEST_F(PresetsFileTest, AFullListOfTheLongestPresetsExportsToAFileTheImportTakes) {
    const QString longest(kPresetMemberMaxLength, QChar(u'\x01')); // written as \u0001
    QList<NamingPreset> full;
    for (qsizetype i = 0; i < kMaxPresets; ++i)
        full << NamingPreset{
            QUuid::createUuid(), longest, longest, longest, longest, longest, longest};
    settings->setSavedPresets(full);
    dialogs.answers.push_back(path("full.json"));
    tab().exportPresets();
    ASSERT_TRUE(dialogs.alerts.empty()) << dialogs.alerts[0].second.toStdString();
    // Over three quarters of the byte limit: the full list comes close to the limit, and the
    // import still takes it.
    EXPECT_GT(QFileInfo(path("full.json")).size(), kPresetsFileMaxBytes * 3 / 4);
    const auto imported = importPresetsFile(path("full.json"));
    ASSERT_EQ(imported.index(), 0u) << std::get<QString>(imported).toStdString();
    EXPECT_EQ(std::get<QList<NamingPreset>>(imported), full);
}

// 101 presets, one past kMaxPresets, are refused by the export with no file written. They are also
// refused by the import when encodePresets writes them directly.
TEST_F(PresetsFileTest, ListsBeyondTheLimitsAreNeitherWrittenNorRead) {
    QList<NamingPreset> tooMany;
    for (qsizetype i = 0; i <= kMaxPresets; ++i)
        tooMany << preset("P", "");
    settings->setSavedPresets(tooMany); // kept by an older version
    dialogs.answers.push_back(path("many.json"));
    tab().exportPresets();
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].second,
              QStringLiteral("Failed to export presets: the list holds 101 presets, more than "
                             "the 100 a presets file holds"));
    EXPECT_FALSE(QFileInfo::exists(path("many.json")));

    // Writes the file the export refused to write, so the import's own count check is reached.
    writeFile("many.json", encodePresets(tooMany, PresetJsonLayout::indented));
    EXPECT_EQ(std::get<QString>(importPresetsFile(path("many.json"))),
              kImportPrefix +
                  QStringLiteral("the file holds 101 presets; a list holds at most 100"));
}

// With 98 stored, three presets do not fit in the 2 places left, so nothing is added. Two then
// fill the list to 100 without a new alert.
TEST_F(PresetsFileTest, AnImportThatDoesNotFitTheListAddsNothingAndSaysSo) {
    QList<NamingPreset> stored;
    for (qsizetype i = 0; i < kMaxPresets - 2; ++i)
        stored << preset("S", "");
    settings->setSavedPresets(stored);
    writeFile("three.json", encodePresets({preset("A", ""), preset("B", ""), preset("C", "")},
                                          PresetJsonLayout::indented));
    importFile("three.json");
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].first, QStringLiteral("Import Error"));
    EXPECT_EQ(dialogs.alerts[0].second,
              kImportPrefix + QStringLiteral("the file holds 3 presets, and the list has room "
                                             "for 2 more (it keeps at most 100)"));
    EXPECT_EQ(settings->savedPresets(), stored);

    writeFile("two.json",
              encodePresets({preset("A", ""), preset("B", "")}, PresetJsonLayout::indented));
    importFile("two.json");
    // Still one alert, so the second import succeeded.
    EXPECT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(settings->savedPresets().size(), kMaxPresets);
}

// A FIFO and a folder named like a JSON file are both refused with the same message before any
// read.
TEST_F(PresetsFileTest, AnImportPathThatIsNoRegularFileIsRefusedAtOnce) {
    // A pipe would never deliver an end of file: reading it would hold the window.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("x.json")).constData(), 0600), 0);
    QDir().mkpath(path("folder.json"));
    for (const char* file : {"x.json", "folder.json"}) {
        SCOPED_TRACE(file);
        dialogs.alerts.clear();
        importFile(QString::fromLatin1(file));
        ASSERT_EQ(dialogs.alerts.size(), 1u);
        EXPECT_EQ(dialogs.alerts[0].second,
                  kImportPrefix + QStringLiteral("it is not a regular file"));
    }
    // Neither refusal stored anything.
    EXPECT_FALSE(stored(QStringLiteral("savedPresets")).isValid());
}

// With no queued answers, each panel is shown once and returns nothing, so no alert and no write
// follow.
TEST_F(PresetsFileTest, CancelledPanelsDoNothing) {
    tab().exportPresets();
    tab().importPresets();
    EXPECT_EQ(dialogs.saves.size(), 1u);
    EXPECT_EQ(dialogs.opens.size(), 1u);
    EXPECT_TRUE(dialogs.alerts.empty());
    EXPECT_FALSE(stored(QStringLiteral("savedPresets")).isValid());
}

} // namespace
} // namespace zv
