// The shortcut store in its stored form, the key and modifier mapping, and what the facility
// grabs and runs, with a grabber of the test's own in place of the X server.

#include "app/platform/GlobalShortcuts.h"

#include "app/platform/KeyCodeTable.h"
#include "app/platform/KeyGrabber.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// The two names the application declares; the store tests below read each back under the key
// KeyboardShortcuts_ followed by the name.
const QString kCapture = QStringLiteral("captureLut");
const QString kExport = QStringLiteral("customExport");
// Worked: key code 37 is L and 40 is K in the key table, and 768 maps to Ctrl+Shift, so
// displayText gives Ctrl+Shift+L and Ctrl+Shift+K.
constexpr Shortcut kCaptureDefault{37, 768};
constexpr Shortcut kExportDefault{40, 768};

// An INI store of the test's own; reopen() reads it back from its text alone, as the next run of
// the application would (Qt keeps the written types in a per-process cache otherwise).
class Store {
public:
    // Each call makes a new QSettings on the current path, so a test can write through one object
    // and read through another.
    std::unique_ptr<QSettings> open() const {
        return std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    }
    // Copies the file to run1.ini, run2.ini and so on, so each reopen reads a path this process
    // has never opened. m_path then names the copy, so later open() and text() calls see it;
    // QFile::copy fails if the target exists, which the numbering avoids.
    std::unique_ptr<QSettings> reopen() {
        const QString copy = m_dir.filePath(QStringLiteral("run%1.ini").arg(++m_runs));
        EXPECT_TRUE(QFile::copy(m_path, copy));
        m_path = copy;
        return open();
    }
    // The file's raw text, or an empty string when it cannot be read, for example before anything
    // was written.
    QString text() const {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    // m_path is built from m_dir, so m_dir must stay declared first: members are initialised in
    // declaration order.
    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("settings.ini"));
    int m_runs = 0;
};

// grab returns nullopt on success and a message on failure. held lists grabbed shortcuts in grab
// order, and ungrab removes one occurrence, so a doubled grab would stay visible in held.
class FakeGrabber : public KeyGrabber {
public:
    std::optional<QString> grab(const Shortcut& s) override {
        // Lets a test choose one shortcut to refuse; the facility receives the text "taken".
        if (s == refuse) {
            return QStringLiteral("taken");
        }
        held.append(s);
        return std::nullopt;
    }
    void ungrab(const Shortcut& s) override { held.removeOne(s); }
    // Emits released at once, as the X server would on a key's release.
    void press(const Shortcut& s) { emit released(s); }

    QList<Shortcut> held;
    std::optional<Shortcut> refuse;
};

// The application's start: both names declared, with a handler each that counts its runs.
struct Facility {
    // The raw grabber pointer is taken before ownership moves into GlobalShortcuts and stays valid
    // while shortcuts lives. The handlers capture this, so a moved Facility would leave them
    // counting into the old object.
    explicit Facility(std::unique_ptr<QSettings> store) {
        auto owned = std::make_unique<FakeGrabber>();
        grabber = owned.get();
        shortcuts = std::make_unique<GlobalShortcuts>(std::move(store), std::move(owned));
        shortcuts->declare(kCapture, kCaptureDefault);
        shortcuts->declare(kExport, kExportDefault);
        shortcuts->onKeyUp(kCapture, [this] { ++captures; });
        shortcuts->onKeyUp(kExport, [this] { ++exports; });
    }
    FakeGrabber* grabber;
    std::unique_ptr<GlobalShortcuts> shortcuts;
    int captures = 0;
    int exports = 0;
};

} // namespace

// Each declare runs in its own scope, so that object and its QSettings are destroyed before reopen
// copies the file. The value is JSON text holding carbonKeyCode and carbonModifiers.
TEST(ShortcutStore, FirstLaunchWritesBothDefaultsInTheStoredForm) {
    Store store;
    { GlobalShortcuts(store.open(), nullptr).declare(kCapture, kCaptureDefault); }
    { GlobalShortcuts(store.open(), nullptr).declare(kExport, kExportDefault); }
    const auto raw = store.reopen();
    EXPECT_EQ(raw->value(QStringLiteral("KeyboardShortcuts_captureLut")).toString(),
              QStringLiteral(R"({"carbonKeyCode":37,"carbonModifiers":768})"));
    EXPECT_EQ(raw->value(QStringLiteral("KeyboardShortcuts_customExport")).toString(),
              QStringLiteral(R"({"carbonKeyCode":40,"carbonModifiers":768})"));
    // A second reopen makes another copy, so this run reads only the text from the first one.
    GlobalShortcuts next(store.reopen(), nullptr);
    EXPECT_EQ(next.shortcut(kCapture), kCaptureDefault);
    EXPECT_EQ(next.shortcut(kExport), kExportDefault);
}

// Clearing stores false, and declaring on the next run must not bring the default back.
TEST(ShortcutStore, ClearedStaysClearedAfterARestart) {
    Store store;
    {
        GlobalShortcuts first(store.open(), nullptr);
        first.declare(kCapture, kCaptureDefault);
        first.setShortcut(kCapture, std::nullopt);
    }
    GlobalShortcuts next(store.reopen(), nullptr);
    next.declare(kCapture, kCaptureDefault);
    EXPECT_EQ(next.shortcut(kCapture), std::nullopt);
    // The raw file is streamed on failure so the stored form can be seen.
    EXPECT_TRUE(store.text().contains(QStringLiteral("KeyboardShortcuts_captureLut=false")))
        << qPrintable(store.text());
}

// In order: not JSON, a missing modifiers field, a key code given as a string, a fractional key
// code, an array, a bare number, and true, which is not the false that means cleared. Each case
// gets a fresh Store, so the cases cannot affect one another.
TEST(ShortcutStore, AnUnreadableEntryMeansNoShortcutAndIsKept) {
    const QVariant entries[] = {
        QStringLiteral("not json"),
        QStringLiteral(R"({"carbonKeyCode":37})"),
        QStringLiteral(R"({"carbonKeyCode":"37","carbonModifiers":768})"),
        QStringLiteral(R"({"carbonKeyCode":37.5,"carbonModifiers":768})"),
        QStringLiteral(R"([37,768])"),
        QVariant(37),
        QVariant(true),
    };
    for (const QVariant& entry : entries) {
        Store store;
        store.open()->setValue(QStringLiteral("KeyboardShortcuts_captureLut"), entry);
        GlobalShortcuts shortcuts(store.reopen(), nullptr);
        shortcuts.declare(kCapture, kCaptureDefault);
        EXPECT_EQ(shortcuts.shortcut(kCapture), std::nullopt) << qPrintable(entry.toString());
        // Declaring does not overwrite what is there.
        EXPECT_EQ(store.open()->value(QStringLiteral("KeyboardShortcuts_captureLut")).toString(),
                  entry.toString());
    }
}

// Each row pairs a key code with its X keysym and Qt key. The loop over codes 0 to 127 then checks
// that every mapped code round-trips through both tables.
TEST(KeyCodeTable, EveryKeyMapsBothWaysAndTheUsualKeysAreRight) {
    const struct {
        int keyCode;
        quint32 keysym;
        int qtKey;
    } known[] = {
        {37, 0x6c, Qt::Key_L},         {40, 0x6b, Qt::Key_K},        {0, 0x61, Qt::Key_A},
        {29, 0x30, Qt::Key_0},         {18, 0x31, Qt::Key_1},        {49, 0x20, Qt::Key_Space},
        {36, 0xff0d, Qt::Key_Return},  {53, 0xff1b, Qt::Key_Escape}, {122, 0xffbe, Qt::Key_F1},
        {111, 0xffc9, Qt::Key_F12},    {123, 0xff51, Qt::Key_Left},  {126, 0xff52, Qt::Key_Up},
        {50, 0x60, Qt::Key_QuoteLeft}, {44, 0x2f, Qt::Key_Slash}};
    for (const auto& k : known) {
        EXPECT_EQ(keysymForKeyCode(k.keyCode), k.keysym) << k.keyCode;
        EXPECT_EQ(qtKeyForKeyCode(k.keyCode), k.qtKey) << k.keyCode;
    }
    // The reverse lookup accepts the upper-case keysym as well as the lower-case one, 0x6c, and
    // gives the same code.
    EXPECT_EQ(keyCodeForKeysym(0x4c), 37) << "upper-case L is the L key";
    int mapped = 0;
    for (int code = 0; code < 128; ++code) {
        const auto keysym = keysymForKeyCode(code);
        EXPECT_EQ(keysym.has_value(), qtKeyForKeyCode(code).has_value()) << code;
        if (keysym) {
            ++mapped;
            EXPECT_EQ(keyCodeForKeysym(*keysym), code) << code;
            EXPECT_EQ(keyCodeForQtKey(*qtKeyForKeyCode(code)), code) << code;
        }
    }
    // The lower bound is 60: 26 letters, 10 digits, 20 function keys and 4 arrows.
    EXPECT_GE(mapped, 26 + 10 + 20 + 4) << "letters, digits, function keys and arrows";
    EXPECT_EQ(keysymForKeyCode(10), std::nullopt) << "the ISO key beside Shift is not in the table";
}

// Each row is checked in all four directions, so the carbon, X and Qt forms map one to one. 768 is
// command plus shift, which gives Control plus Shift on both other sides.
TEST(KeyCodeTable, ModifiersMapAsQtDoesOnMacos) {
    const struct {
        int carbonModifiers;
        quint16 x;
        Qt::KeyboardModifiers qt;
    } cases[] = {
        {carbon::command, xmask::control, Qt::ControlModifier},
        {carbon::control, xmask::super, Qt::MetaModifier},
        {carbon::option, xmask::alt, Qt::AltModifier},
        {carbon::shift, xmask::shift, Qt::ShiftModifier},
        {768, xmask::control | xmask::shift, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xModifiersForCarbon(c.carbonModifiers), c.x) << c.carbonModifiers;
        EXPECT_EQ(carbonModifiersForX(c.x), c.carbonModifiers) << c.carbonModifiers;
        EXPECT_EQ(qtModifiersForCarbon(c.carbonModifiers), c.qt) << c.carbonModifiers;
        EXPECT_EQ(carbonModifiersForQt(c.qt), c.carbonModifiers) << c.carbonModifiers;
    }
    // The function modifier has no X counterpart, so the whole set is refused. On the way back,
    // Lock and Num Lock are dropped, so Caps Lock or Num Lock being on does not change the match.
    EXPECT_EQ(xModifiersForCarbon(carbon::function | carbon::command), std::nullopt);
    EXPECT_EQ(carbonModifiersForX(xmask::control | xmask::lock | xmask::numLock), carbon::command);
}

// A key missing from the table falls back to "Key" followed by its number, as key code 10 shows.
TEST(KeyCodeTable, DisplayTextIsInThePlatformsWords) {
    const std::pair<Shortcut, QString> cases[] = {
        {kCaptureDefault, QStringLiteral("Ctrl+Shift+L")},
        {kExportDefault, QStringLiteral("Ctrl+Shift+K")},
        {{96, carbon::command | carbon::option}, QStringLiteral("Ctrl+Alt+F5")},
        {{49, carbon::control}, QStringLiteral("Meta+Space")},
        {{10, carbon::command}, QStringLiteral("Key 10")},
    };
    for (const auto& [shortcut, text] : cases) {
        EXPECT_EQ(GlobalShortcuts::displayText(shortcut), text);
    }
}

// A queued call runs at the loop's next turn; the limit is for one that never comes.
constexpr int kQueuedCallLimitMs = 60000;

// Constructing the Facility grabs both defaults in declaration order. A release queues the
// handler, so it runs only once the event loop turns.
TEST(GlobalShortcutsGrabs, KeyUpRunsTheHandlerFromTheEventLoop) {
    Store store;
    Facility f(store.open());
    EXPECT_EQ(f.grabber->held, (QList<Shortcut>{kCaptureDefault, kExportDefault}));
    f.grabber->press(kCaptureDefault);
    EXPECT_EQ(f.captures, 0) << "never from inside the grabber's event";
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.captures == 1; }, kQueuedCallLimitMs));
    f.grabber->press(kExportDefault);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.exports == 1; }, kQueuedCallLimitMs));
    EXPECT_EQ(f.captures, 1);
}

// Clearing ungrabs the key. sendPostedEvents flushes anything queued, so a count still at zero
// means the press queued nothing for this name.
TEST(GlobalShortcutsGrabs, ClearedRunsNothingAndARecordedOneWorksAtOnce) {
    Store store;
    Facility f(store.open());
    f.shortcuts->setShortcut(kCapture, std::nullopt);
    EXPECT_EQ(f.grabber->held, QList<Shortcut>{kExportDefault});
    f.grabber->press(kCaptureDefault);
    QCoreApplication::sendPostedEvents(); // whatever the key queued has run
    EXPECT_EQ(f.captures, 0);

    const Shortcut newer{38, carbon::command | carbon::option};
    f.shortcuts->setShortcut(kCapture, newer);
    EXPECT_TRUE(f.grabber->held.contains(newer));
    f.grabber->press(newer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.captures == 1; }, kQueuedCallLimitMs));
}

// With both names on one key, a single press runs both handlers. Clearing one name keeps the grab
// because the other still holds it, and the export name's old key K was already released when it
// moved.
TEST(GlobalShortcutsGrabs, OneKeyForTwoNamesStaysGrabbedWhileEitherHoldsIt) {
    Store store;
    Facility f(store.open());
    f.shortcuts->setShortcut(kExport, kCaptureDefault);
    f.grabber->press(kCaptureDefault);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return f.captures == 1 && f.exports == 1; }, kQueuedCallLimitMs));
    f.shortcuts->setShortcut(kExport, std::nullopt);
    EXPECT_EQ(f.grabber->held, QList<Shortcut>{kCaptureDefault});
}

// The problem signal carries the grabber's own message. The capture name ends with no grab, and
// its old key was released, which leaves only the export key held.
TEST(GlobalShortcutsGrabs, ATakenKeyIsReportedAndRecordingReleasesEveryKey) {
    Store store;
    Facility f(store.open());
    QSignalSpy problems(f.shortcuts.get(), &GlobalShortcuts::problem);
    f.grabber->refuse = Shortcut{38, 768};
    f.shortcuts->setShortcut(kCapture, Shortcut{38, 768});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0][0].toString(), QStringLiteral("taken"));
    EXPECT_EQ(f.grabber->held, QList<Shortcut>{kExportDefault});

    // Recording releases every grab so the keys reach the recorder. Ending it grabs again, and the
    // refused key is still refused.
    f.shortcuts->setRecording(true);
    EXPECT_TRUE(f.grabber->held.isEmpty());
    f.shortcuts->setRecording(false);
    EXPECT_EQ(f.grabber->held, QList<Shortcut>{kExportDefault});
}

// With no grabber, several calls report the problem once, and setting a shortcut still stores it.
TEST(GlobalShortcutsGrabs, WithoutADisplayItSaysSoOnceAndStillStores) {
    Store store;
    GlobalShortcuts shortcuts(store.open(), nullptr);
    QSignalSpy problems(&shortcuts, &GlobalShortcuts::problem);
    shortcuts.declare(kCapture, kCaptureDefault);
    shortcuts.onKeyUp(kCapture, [] {});
    shortcuts.onKeyUp(kExport, [] {});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0][0].toString().contains(QStringLiteral("not available")));
    shortcuts.setShortcut(kCapture, kExportDefault);
    EXPECT_EQ(shortcuts.shortcut(kCapture), kExportDefault);
}

// A QCoreApplication is needed for the event loop that runs queued handlers.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
