/*
 * Tests how capture settings turn a selected naming preset's template, the show, IDT, ODT and note
 * fields, the version and the clock into a LUT file name and description, and when an unsafe name
 * is refused. Each case opens settings on a fresh SettingsStore through withTemplate, which fixes
 * the clock and selects a single preset holding the template. It then calls generateFilename,
 * generateDescription or checkedGeneratedFilename. The cases show that tokens match in any letter
 * case, that runs of separators collapse and are trimmed at the ends, and that unknown tokens stay
 * as text.
 */
#include "SettingsStore.h"
#include "app/capture/GeneratedFilename.h"

#include <variant>

namespace zv {
// Lets googletest print a failing CaptureError as its readable description rather than as raw
// bytes.
inline void PrintTo(CaptureError error, std::ostream* os) {
    *os << errorDescription(error).toStdString();
}
} // namespace zv

using zv::CaptureSettings;
using zv::NamingPreset;

namespace {

// A fixed clock, so {date} and {time} always render as "2026-02-02" and "14-30-00".
const QDateTime kNow(QDate(2026, 2, 2), QTime(14, 30, 0));

struct Fields {
    QString show, idt, odt, note;
    // Rendered as "V" with at least three digits: 3 gives "V003", while 1000 gives "V1000" uncut.
    qint64 version;
};

// Every field defaults to empty and the version to 1, which alone renders the default template as
// "V001".
Fields fields(const QString& show = {}, const QString& idt = {}, const QString& odt = {},
              const QString& note = {}, qint64 version = 1) {
    return {show, idt, odt, note, version};
}

// Settings over a store of their own, holding one preset with this template, selected.
std::unique_ptr<CaptureSettings> withTemplate(SettingsStore& store, const QString& templateText,
                                              const Fields& f) {
    auto s = store.open();
    s->setClock([] { return kNow; });
    // A fresh id each call, so the selection matches this preset and no other.
    const NamingPreset preset{QUuid::createUuid(), "P", templateText, {}, {}, {}, {}};
    s->setSavedPresets({preset});
    s->setSelectedPresetId(preset.id);
    s->setShowName(f.show);
    s->setIdtName(f.idt);
    s->setOdtName(f.odt);
    s->setNoteName(f.note);
    s->setVersionNumber(f.version);
    return s;
}

} // namespace

// "{show}___{note}" with "A" and "B" gives "A_B": the run of three underscores collapses to one. A
// token inside a field is filled only when its field comes later in show, IDT, ODT, note order, so
// "{idt}" in show becomes "X", but "{show}" in IDT stays as text.
TEST(Filename, TemplatesAndTokens) {
    struct Case {
        QString templateText;
        Fields fields;
        QString expected;
    };
    const QString defaultTemplate = NamingPreset::defaultPreset().templateText;
    const std::vector<Case> cases = {
        {defaultTemplate, fields(), "V001"},
        {defaultTemplate, fields("ShowA", "ACES", "Rec709", "", 3), "ShowA_ACES-Rec709_V003"},
        {"{SHOW}_{Version}", fields("ABC", "", "", "", 7), "ABC_V007"},
        {"{sHoW}{IDT}{Odt}{NOTE}", fields("a", "b", "c", "d"), "abcd"},
        {"{show}___{note}", fields("A", "", "", "B"), "A_B"},
        {"{show}", fields("a_-_b"), "a_-_b"},
        {"{show}", fields("{idt}", "X"), "X"},
        {"{idt}", fields("", "{show}"), "{show}"},
        {"{version}_{INDEX}", fields("", "", "", "", 1000), "V1000_V1000"},
        {"{date}_{time}", fields(), "2026-02-02_14-30-00"},
        {"{Date}T{TIME}", fields(), "2026-02-02T14-30-00"},
        {"-_{note}_-_x_-__", fields(), "x"},
        {"_-{note}-_", fields(), ""},
        {"{unknown}_{show}.cube", fields("S"), "{unknown}_S.cube"},
        {"a/b:c {show}", fields(" s "), "a/b:c  s "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText.toStdString());
        // A new store per case keeps one case's preset and fields out of the next.
        SettingsStore store;
        EXPECT_EQ(withTemplate(store, c.templateText, c.fields)->generateFilename(), c.expected);
    }
}

TEST(Filename, DateAndTimeTakeTheClockAtEachToken) {
    SettingsStore store;
    const auto s = withTemplate(store, "{date}_{time}", fields());
    int calls = 0;
    // The first call returns 23:59:59 and the second adds one second, crossing midnight, so the
    // expected name proves that each token reads the clock on its own.
    s->setClock([&calls] {
        ++calls;
        return QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)).addSecs(calls - 1);
    });
    // The date is read before midnight, the time after it.
    EXPECT_EQ(s->generateFilename(), "2025-12-31_00-00-00");
}

// Whenever the selection finds no readable stored preset, the name is what the default template
// gives for show "S".
TEST(Filename, WithoutAMatchingSelectionTheDefaultTemplateIsUsed) {
    const NamingPreset other{QUuid::createUuid(), "Other", "other_{show}", {}, {}, {}, {}};
    struct Case {
        const char* name;
        QByteArray stored;
        std::optional<QUuid> selected;
    };
    const std::vector<Case> cases = {
        {"no selection", zv::encodePresets({other}, zv::PresetJsonLayout::compact), {}},
        {"selection names no preset", zv::encodePresets({other}, zv::PresetJsonLayout::compact),
         QUuid::createUuid()},
        // The default preset of an earlier run had another id.
        {"nothing stored, earlier default selected", "", QUuid::createUuid()},
        {"empty list", "[]", other.id},
        {"unreadable list", "[{}]", other.id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore store;
        const auto s = store.open();
        // Raw stored bytes, so that empty, empty-list and unparsable data all reach the reader.
        s->setSavedPresetsData(c.stored);
        s->setSelectedPresetId(c.selected);
        s->setShowName("S");
        EXPECT_EQ(s->generateFilename(), "S_-_V001");
    }
}

// Descriptions fill the field and version tokens but leave {date}, {time} and {index} as text, and
// they keep separator runs such as "___" as written.
TEST(Filename, DescriptionFillsNamingAndVersionTokensOnly) {
    SettingsStore store;
    const auto s = withTemplate(store, "unused", fields("S1", "I", "O", "", 2));
    s->setLutDescription("Grade {show} {date}");
    EXPECT_EQ(s->generateDescription(), "Grade S1 {date}");
    s->setLutDescription("_{IDT}-{odt}__{Note}_{VERSION} {time} {index}_");
    EXPECT_EQ(s->generateDescription(), "_I-O___V002 {time} {index}_");
}

// A name that would leave the LUT folder is blamed on what brought the fault in, as the fill that
// made the name records it: a field that holds a token hands the blame on to that token's field.
TEST(Filename, TheRefusalNamesWhereTheFaultCameFrom) {
    using zv::CaptureError;
    struct Case {
        QString templateText;
        Fields fields;
        // Holds the accepted name, or the error that names the source of the fault.
        std::variant<QString, CaptureError> checked;
    };
    // A one-character string holding U+0000, which the show field must be blamed for.
    const QString nul(QChar(0));
    const std::vector<Case> cases = {
        {"{show}", fields("{idt}", "a/b"), CaptureError::unsafeFilenameFromIdt},
        {"{show}", fields("{idt}/", "ab"), CaptureError::unsafeFilenameFromShow},
        {"{show}", fields("{idt}", "{odt}", "{note}", "x/y"), CaptureError::unsafeFilenameFromNote},
        {"{SHOW}_{idt}", fields("A", "{Odt}", "/"), CaptureError::unsafeFilenameFromOdt},
        {"{note}{show}", fields("/", "", "", "a/"), CaptureError::unsafeFilenameFromNote},
        {"{note}{show}", fields("/", "", "", "a"), CaptureError::unsafeFilenameFromShow},
        {"{odt}x/{show}", fields("/", "", "o"), CaptureError::unsafeFilenameFromTemplate},
        // A token spelt by the template and a field together: its value brought the fault.
        {"{id{show}", fields("t}", "up/"), CaptureError::unsafeFilenameFromIdt},
        {"{idt}", fields("/", "{show}"), "{show}"}, // an earlier token stays text
        {"{show}", fields("a" + nul, ""), CaptureError::unsafeFilenameFromShow},
        {"{show}", fields("{note}", "", "", ".."), CaptureError::unsafeFilenameFromNote},
        {"{show}.", fields("."), CaptureError::unsafeFilenameFromTemplate},
        {"..{show}", fields(), CaptureError::unsafeFilenameFromTemplate},
        {"_{show}_{note}-", fields("", "", "", ".."), CaptureError::unsafeFilenameFromNote},
        {"{show}{note}", fields(".", "", "", "."), CaptureError::unsafeFilenameFromTemplate},
        {"{show}", fields("..\\up"), "..\\up"}, // a backslash separates no folders
        {"{show}", fields("a\nb"), "a b"},
        {"{show}", fields("\n"), CaptureError::emptyFilename},
    };
    for (const Case& c : cases) {
        // The show field is added because several cases share a template.
        SCOPED_TRACE(c.templateText.toStdString() + " | " + c.fields.show.toStdString());
        SettingsStore store;
        EXPECT_EQ(zv::checkedGeneratedFilename(*withTemplate(store, c.templateText, c.fields)),
                  c.checked);
    }
}
