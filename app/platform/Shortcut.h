#pragma once

// One keyboard shortcut in the stored form the application has always used on every platform:
// the macOS virtual key code of the key on the ANSI layout, and the Carbon modifier bits.
namespace zv {

namespace carbon {
inline constexpr int command = 0x100;
inline constexpr int shift = 0x200;
inline constexpr int option = 0x800;
inline constexpr int control = 0x1000;
inline constexpr int function = 0x20000;
} // namespace carbon

struct Shortcut {
    int carbonKeyCode = 0;
    int carbonModifiers = 0;
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

} // namespace zv
