#pragma once

#include "ofx/support/Params.h"

#include <mutex>
#include <string>

namespace zv {

// The node's read-only "status" line. Showing it never fails the caller: some hosts refuse
// parameter writes during a render or while an instance is created, and a refused write only
// leaves the old text. A text already shown is not written again, since a host may count every
// write as an edit of the project.
class StatusLine {
public:
    explicit StatusLine(OFX::StringParam& statusParam) : param(statusParam) {}

    void show(const std::string& text);

private:
    OFX::StringParam& param;
    std::mutex mutex; // renders on several threads report at once
};

} // namespace zv
