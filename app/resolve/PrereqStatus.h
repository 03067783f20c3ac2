#pragma once

namespace zv {

// The outcome of one prerequisite check, as the setup wizard draws it.
enum class PrereqStatus {
    pass,
    fail,
    skip,    // not tried: the interpreter or the application it needs is unknown
    checking // before the check has run, and while it runs
};

} // namespace zv
