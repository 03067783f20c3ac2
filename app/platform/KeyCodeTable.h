#pragma once

#include "app/platform/Shortcut.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The one table between the stored key codes (macOS virtual key codes, ANSI layout), X key
// symbols and Qt's keys, and the modifier mapping Qt itself uses on macOS: Command <-> Ctrl,
// Control <-> Super (Qt's Meta), Option <-> Alt, Shift <-> Shift. Keys outside the table
// (keypad, media keys) have no shortcut here.
namespace zv {

// Each is none for a key the table does not hold.
std::optional<quint32> keysymForKeyCode(int carbonKeyCode);
std::optional<int> keyCodeForKeysym(quint32 keysym);
std::optional<int> qtKeyForKeyCode(int carbonKeyCode);
std::optional<int> keyCodeForQtKey(int qtKey);

// X modifier masks: Shift 1, Control 4, Mod1 (Alt) 8, Mod4 (Super) 64.
namespace xmask {
inline constexpr quint16 shift = 0x01;
inline constexpr quint16 lock = 0x02;
inline constexpr quint16 control = 0x04;
inline constexpr quint16 alt = 0x08;
inline constexpr quint16 numLock = 0x10;
inline constexpr quint16 super = 0x40;
inline constexpr quint16 used = shift | control | alt | super;
} // namespace xmask

// None when the shortcut has a modifier X has no key for (Function).
std::optional<quint16> xModifiersForCarbon(int carbonModifiers);
// Only the four mapped modifiers count; Caps Lock, Num Lock and the rest are left out.
int carbonModifiersForX(quint16 xModifiers);
Qt::KeyboardModifiers qtModifiersForCarbon(int carbonModifiers);
int carbonModifiersForQt(Qt::KeyboardModifiers modifiers);

// "Ctrl+Shift+L": the platform's own words for the keys, in its usual order.
QString shortcutDisplayText(const Shortcut& shortcut);

} // namespace zv
