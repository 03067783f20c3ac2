#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace zv {

// Produces numbered slices of text on worker threads and hands them to a sink strictly in order,
// each as soon as it and every slice before it are ready, so writing overlaps formatting; slices
// that are ready together go to the sink in one call, as a system call costs as much as copying
// tens of kilobytes. A few buffers are reused in turn: the memory touched stays at about two
// buffers per worker however long the text is, instead of the whole text.
class SlicePipeline {
public:
    // format(slice, buffer) writes the text of slice (0 … slices-1) into buffer, which has room
    // bytes, or elsewhere, and returns it; text kept elsewhere must stay until the sink has taken
    // it. std::nullopt says the slice cannot be formatted: the pipeline stops as when the sink
    // refuses. format must not throw (it runs on worker threads).
    using Format = std::function<std::optional<std::string_view>(std::size_t slice, char* buffer)>;
    // Takes the text of one or more consecutive slices, in order; false stops the pipeline.
    using Sink = std::function<bool(std::span<const std::string_view> texts)>;

    // Starts workers threads; the calling thread formats the slice the sink needs next itself when
    // none of them has taken it yet. None formats every slice on the calling thread between the
    // sink's calls.
    SlicePipeline(std::size_t slices, std::size_t room, unsigned workers);

    // True when the sink took every slice. False as soon as the sink refuses one or a slice cannot
    // be formatted: no later slice reaches the sink, and every worker has ended when run returns.
    // An exception from the sink stops the pipeline the same way and is rethrown once the workers
    // have ended. Throws std::bad_alloc when the buffers cannot be had; fewer workers than asked
    // (none included) start when the system refuses threads.
    bool run(const Format& format, const Sink& sink) const;

private:
    bool runOnCallingThread(const Format& format, const Sink& sink) const;

    std::size_t slices_;
    std::size_t room_;
    unsigned workers_;
};

} // namespace zv
