#pragma once

#include "app/resolve/ResolveError.h"

#include <optional>
#include <utility>

namespace zv {

// What a bridge operation that yields a value gives back: the value, or the failure.
template <typename T> class ResolveResult {
public:
    ResolveResult(T value) : m_value(std::move(value)) {}
    ResolveResult(ResolveError error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    // Only when ok().
    const T& value() const { return *m_value; }
    // Only when !ok().
    const ResolveError& error() const { return *m_error; }

private:
    std::optional<T> m_value;
    std::optional<ResolveError> m_error;
};

} // namespace zv
