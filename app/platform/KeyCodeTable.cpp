/*
 * Holds two fixed tables, one row per key in its three codings and one row per modifier in its
 * three, and answers the conversions by a linear search of them. Key lookups return the first row
 * whose chosen column matches, or none. Modifier conversions walk the four modifier rows and OR
 * together the bits of each row whose source bit is set. shortcutDisplayText combines both to
 * print a stored shortcut in the platform's words.
 */
#include "app/platform/KeyCodeTable.h"

#include <QKeySequence>
#include <array>

namespace zv {

namespace {

// One key in its three codings: stored code, X key symbol and Qt key.
struct KeyRow {
    int carbonKeyCode;
    quint32 keysym;
    int qtKey;
};

// X key symbols of letters are the lower-case ones, which is what the unshifted key carries.
constexpr std::array kKeys = {
    KeyRow{0, 0x61, Qt::Key_A},
    KeyRow{11, 0x62, Qt::Key_B},
    KeyRow{8, 0x63, Qt::Key_C},
    KeyRow{2, 0x64, Qt::Key_D},
    KeyRow{14, 0x65, Qt::Key_E},
    KeyRow{3, 0x66, Qt::Key_F},
    KeyRow{5, 0x67, Qt::Key_G},
    KeyRow{4, 0x68, Qt::Key_H},
    KeyRow{34, 0x69, Qt::Key_I},
    KeyRow{38, 0x6a, Qt::Key_J},
    KeyRow{40, 0x6b, Qt::Key_K},
    KeyRow{37, 0x6c, Qt::Key_L},
    KeyRow{46, 0x6d, Qt::Key_M},
    KeyRow{45, 0x6e, Qt::Key_N},
    KeyRow{31, 0x6f, Qt::Key_O},
    KeyRow{35, 0x70, Qt::Key_P},
    KeyRow{12, 0x71, Qt::Key_Q},
    KeyRow{15, 0x72, Qt::Key_R},
    KeyRow{1, 0x73, Qt::Key_S},
    KeyRow{17, 0x74, Qt::Key_T},
    KeyRow{32, 0x75, Qt::Key_U},
    KeyRow{9, 0x76, Qt::Key_V},
    KeyRow{13, 0x77, Qt::Key_W},
    KeyRow{7, 0x78, Qt::Key_X},
    KeyRow{16, 0x79, Qt::Key_Y},
    KeyRow{6, 0x7a, Qt::Key_Z},
    KeyRow{29, 0x30, Qt::Key_0},
    KeyRow{18, 0x31, Qt::Key_1},
    KeyRow{19, 0x32, Qt::Key_2},
    KeyRow{20, 0x33, Qt::Key_3},
    KeyRow{21, 0x34, Qt::Key_4},
    KeyRow{23, 0x35, Qt::Key_5},
    KeyRow{22, 0x36, Qt::Key_6},
    KeyRow{26, 0x37, Qt::Key_7},
    KeyRow{28, 0x38, Qt::Key_8},
    KeyRow{25, 0x39, Qt::Key_9},
    KeyRow{27, 0x2d, Qt::Key_Minus},
    KeyRow{24, 0x3d, Qt::Key_Equal},
    KeyRow{33, 0x5b, Qt::Key_BracketLeft},
    KeyRow{30, 0x5d, Qt::Key_BracketRight},
    KeyRow{42, 0x5c, Qt::Key_Backslash},
    KeyRow{41, 0x3b, Qt::Key_Semicolon},
    KeyRow{39, 0x27, Qt::Key_Apostrophe},
    KeyRow{50, 0x60, Qt::Key_QuoteLeft},
    KeyRow{43, 0x2c, Qt::Key_Comma},
    KeyRow{47, 0x2e, Qt::Key_Period},
    KeyRow{44, 0x2f, Qt::Key_Slash},
    KeyRow{49, 0x20, Qt::Key_Space},
    KeyRow{36, 0xff0d, Qt::Key_Return},
    KeyRow{48, 0xff09, Qt::Key_Tab},
    KeyRow{51, 0xff08, Qt::Key_Backspace},
    KeyRow{53, 0xff1b, Qt::Key_Escape},
    KeyRow{117, 0xffff, Qt::Key_Delete},
    KeyRow{114, 0xff6a, Qt::Key_Help},
    KeyRow{115, 0xff50, Qt::Key_Home},
    KeyRow{119, 0xff57, Qt::Key_End},
    KeyRow{116, 0xff55, Qt::Key_PageUp},
    KeyRow{121, 0xff56, Qt::Key_PageDown},
    KeyRow{123, 0xff51, Qt::Key_Left},
    KeyRow{126, 0xff52, Qt::Key_Up},
    KeyRow{124, 0xff53, Qt::Key_Right},
    KeyRow{125, 0xff54, Qt::Key_Down},
    KeyRow{122, 0xffbe, Qt::Key_F1},
    KeyRow{120, 0xffbf, Qt::Key_F2},
    KeyRow{99, 0xffc0, Qt::Key_F3},
    KeyRow{118, 0xffc1, Qt::Key_F4},
    KeyRow{96, 0xffc2, Qt::Key_F5},
    KeyRow{97, 0xffc3, Qt::Key_F6},
    KeyRow{98, 0xffc4, Qt::Key_F7},
    KeyRow{100, 0xffc5, Qt::Key_F8},
    KeyRow{101, 0xffc6, Qt::Key_F9},
    KeyRow{109, 0xffc7, Qt::Key_F10},
    KeyRow{103, 0xffc8, Qt::Key_F11},
    KeyRow{111, 0xffc9, Qt::Key_F12},
    KeyRow{105, 0xffca, Qt::Key_F13},
    KeyRow{107, 0xffcb, Qt::Key_F14},
    KeyRow{113, 0xffcc, Qt::Key_F15},
    KeyRow{106, 0xffcd, Qt::Key_F16},
    KeyRow{64, 0xffce, Qt::Key_F17},
    KeyRow{79, 0xffcf, Qt::Key_F18},
    KeyRow{80, 0xffd0, Qt::Key_F19},
    KeyRow{90, 0xffd1, Qt::Key_F20},
};

// Searches the rows in order; the first row the predicate accepts wins, and a key outside the
// table gives null.
template <typename Match> const KeyRow* findKey(Match match) {
    for (const KeyRow& row : kKeys) {
        if (match(row)) {
            return &row;
        }
    }
    return nullptr;
}

// One modifier's bit as stored, as an X mask and as Qt's flag.
struct ModifierRow {
    int carbon;
    quint16 x;
    Qt::KeyboardModifier qt;
};

// Four rows; a stored bit outside them has no X or Qt modifier, and each conversion below handles
// that in its own way.
constexpr std::array kModifiers = {
    ModifierRow{carbon::command, xmask::control, Qt::ControlModifier},
    ModifierRow{carbon::control, xmask::super, Qt::MetaModifier},
    ModifierRow{carbon::option, xmask::alt, Qt::AltModifier},
    ModifierRow{carbon::shift, xmask::shift, Qt::ShiftModifier},
};

} // namespace

std::optional<quint32> keysymForKeyCode(int carbonKeyCode) {
    const KeyRow* row = findKey([&](const KeyRow& r) { return r.carbonKeyCode == carbonKeyCode; });
    return row ? std::optional(row->keysym) : std::nullopt;
}

std::optional<int> keyCodeForKeysym(quint32 keysym) {
    // Letters may come as either case.
    if (keysym >= 0x41 && keysym <= 0x5a) {
        // Shifted onto the lower-case rows the table holds, so a shifted letter finds the same
        // key.
        keysym += 0x20;
    }
    const KeyRow* row = findKey([&](const KeyRow& r) { return r.keysym == keysym; });
    return row ? std::optional(row->carbonKeyCode) : std::nullopt;
}

std::optional<int> qtKeyForKeyCode(int carbonKeyCode) {
    const KeyRow* row = findKey([&](const KeyRow& r) { return r.carbonKeyCode == carbonKeyCode; });
    return row ? std::optional(row->qtKey) : std::nullopt;
}

// Qt keys outside the table, keypad keys among them, give none.
std::optional<int> keyCodeForQtKey(int qtKey) {
    const KeyRow* row = findKey([&](const KeyRow& r) { return r.qtKey == qtKey; });
    return row ? std::optional(row->carbonKeyCode) : std::nullopt;
}

std::optional<quint16> xModifiersForCarbon(int carbonModifiers) {
    quint16 x = 0;
    // left keeps the stored bits that no row has taken; any bit still set means X has no modifier
    // for it.
    int left = carbonModifiers;
    for (const ModifierRow& row : kModifiers) {
        if (carbonModifiers & row.carbon) {
            x |= row.x;
            left &= ~row.carbon;
        }
    }
    // Example: carbon::command | carbon::shift gives xmask::control | xmask::shift, which is 0x05;
    // adding carbon::function leaves a bit in left and gives none; zero gives 0.
    return left == 0 ? std::optional(x) : std::nullopt;
}

int carbonModifiersForX(quint16 xModifiers) {
    int carbonModifiers = 0;
    // Lock and Num Lock have no row and drop out: xmask::control | xmask::lock gives
    // carbon::command.
    for (const ModifierRow& row : kModifiers) {
        if (xModifiers & row.x) {
            carbonModifiers |= row.carbon;
        }
    }
    return carbonModifiers;
}

Qt::KeyboardModifiers qtModifiersForCarbon(int carbonModifiers) {
    Qt::KeyboardModifiers qt;
    // Unlike xModifiersForCarbon, bits without a row are dropped rather than refused;
    // shortcutDisplayText adds Fn itself.
    for (const ModifierRow& row : kModifiers) {
        if (carbonModifiers & row.carbon) {
            qt |= row.qt;
        }
    }
    return qt;
}

int carbonModifiersForQt(Qt::KeyboardModifiers modifiers) {
    int carbonModifiers = 0;
    // Example: Ctrl+Shift gives carbon::command | carbon::shift.
    for (const ModifierRow& row : kModifiers) {
        if (modifiers & row.qt) {
            carbonModifiers |= row.carbon;
        }
    }
    return carbonModifiers;
}

QString shortcutDisplayText(const Shortcut& shortcut) {
    const std::optional<int> key = qtKeyForKeyCode(shortcut.carbonKeyCode);
    // A code outside the table is shown by its number, e.g. 200 as "Key 200".
    if (!key) {
        return QStringLiteral("Key %1").arg(shortcut.carbonKeyCode);
    }
    // QKeySequence's native text supplies the platform's names and order for the modifiers and the
    // key.
    QString text = QKeySequence(QKeyCombination(qtModifiersForCarbon(shortcut.carbonModifiers),
                                                static_cast<Qt::Key>(*key)))
                       .toString(QKeySequence::NativeText);
    // Function has no Qt modifier, so it is prefixed by hand.
    if (shortcut.carbonModifiers & carbon::function) {
        text.prepend(QStringLiteral("Fn+"));
    }
    return text;
}

} // namespace zv
