#include "plugin/StatusLine.h"

#include <exception>

namespace zv {

void StatusLine::show(const std::string& text) {
    std::lock_guard lock(mutex);
    try {
        if (param.getValue() == text)
            return;
        param.setValue(text);
    } catch (const std::exception&) {
        // Refused by the host: the render or action goes on without it.
    }
}

} // namespace zv
