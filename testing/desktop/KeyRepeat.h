#pragma once

#include <chrono>
#include <optional>

// How the test desktop's X server repeats a held key (XKB's RepeatKeys control): the first repeat
// comes the delay after the press, then one every interval, each a release and a press. The
// server counts both on its own clock, which a busy test process does not slow down.
namespace zv::test {

class KeyRepeat {
public:
    // The server's settings; none without a display or XKB, or with repeating switched off.
    static std::optional<KeyRepeat> ofServer();

    std::chrono::milliseconds delay{};
    std::chrono::milliseconds interval{};

    // Waits, with this thread's events flowing, until the server's clock has passed the delay and
    // `repeats` intervals more, counted from now: called right after a key went down, the key
    // has repeated that often by then. False when the server does not answer.
    bool waitForRepeats(int repeats) const;
};

} // namespace zv::test
