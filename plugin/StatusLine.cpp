#include "plugin/StatusLine.h"

#include <exception>

namespace zv {

void StatusLine::show(const std::string& text) {
    std::lock_guard lock(mutex);
    if (lastRefused == text)
        return;
    lastRefused.reset();
    try {
        if (param.getValue() == text)
            return;
        param.setValue(text);
    } catch (const std::exception&) {
        // Refused by the host: the render or action goes on without it, and the same text is
        // not offered again.
        lastRefused = text;
    }
}

} // namespace zv
