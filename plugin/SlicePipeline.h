#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace zv {

// Produces numbered slices of text on worker threads and hands them to a sink strictly in order,
// each as soon as it and every slice before it are ready, so writing overlaps formatting. A few
// buffers are reused in turn: the memory touched stays at about two buffers per worker however
// long the text is, instead of the whole text.
class SlicePipeline {
public:
    // format(slice, buffer) writes the text of slice (0 … slices-1) into buffer, which has room
    // bytes, and returns its length (at most room).
    using Format = std::function<std::size_t(std::size_t slice, char* buffer)>;
    // Takes one slice's text; false stops the pipeline.
    using Sink = std::function<bool(std::string_view text)>;

    // Starts workers threads; the calling thread formats the slice the sink needs next itself when
    // none of them has taken it yet. None formats every slice on the calling thread between the
    // sink's calls.
    SlicePipeline(std::size_t slices, std::size_t room, unsigned workers);

    // True when the sink took every slice. False as soon as the sink refuses one: no later slice
    // reaches it, and every worker has ended when run returns. Throws std::bad_alloc when the
    // buffers cannot be had; fewer workers than asked (none included) start when the system
    // refuses threads.
    bool run(const Format& format, const Sink& sink) const;

private:
    bool runOnCallingThread(const Format& format, const Sink& sink) const;

    std::size_t slices_;
    std::size_t room_;
    unsigned workers_;
};

} // namespace zv
