#include "plugin/CubeWriter.h"

#include "common/CubePrecision.h"
#include "plugin/CubeEntryLines.h"
#include "plugin/CubeFileCalls.h"
#include "plugin/CubeFilePublisher.h"
#include "plugin/CubeWriteError.h"
#include "plugin/LargestMagnitude.h"
#include "plugin/SlicePipeline.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

// The .cube text as written:
//   TITLE "<title>"              only for a non-empty title; quotes and line breaks become blanks
//   # <description line>         one per line of a non-empty description
//   # Created: <local time>      %Y-%m-%d %H:%M:%S
//   # Generator: Mireth OpenFX Plugin by Orrin Labs
//   <empty line>
//   LUT_3D_SIZE <N>
//   <empty line>
//   <R> <G> <B>                  N³ lines, red index fastest, then green, then blue
// Every line ends with one line feed. Numbers are fixed-point with exactly `precision` digits,
// correctly rounded, and never depend on the process locale (see FixedDecimal.h).
namespace zv {
namespace {

// Entries per slice: a sixteenth of the table, but at least this many, so that handing a slice
// over costs next to nothing…
constexpr std::size_t kFewestSliceEntries = 2048;
// …and at most this many (about 0.6 MB of text at precision 10), to keep the buffers small.
constexpr std::size_t kMostSliceEntries = 16384;
// The first slice is this small, and each next one twice the size of the one before until they
// reach the full size, so that writing starts as soon as formatting does.
constexpr std::size_t kFirstSliceEntries = 1024;
// One worker thread besides the calling one for every this many entries (a size-33 table has
// 35,937), up to kMostWorkers: fewer would leave formatting slower than writing.
constexpr std::size_t kEntriesPerWorker = 16384;
constexpr unsigned kMostWorkers = 4;

void appendTitle(std::string& text, const std::string& title) {
    if (title.empty())
        return;
    std::string clean = title;
    for (char& c : clean) {
        if (c == '"' || c == '\r' || c == '\n')
            c = ' ';
    }
    text += "TITLE \"" + clean + "\"\n";
}

// One comment line per line of the description; a final line feed adds no empty comment.
void appendDescription(std::string& text, const std::string& description) {
    std::size_t start = 0;
    while (start < description.size()) {
        std::size_t end = description.find('\n', start);
        if (end == std::string::npos)
            end = description.size();
        text += "# ";
        text.append(description, start, end - start);
        text += '\n';
        start = end + 1;
    }
}

bool appendCreated(std::string& text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return false;
    char stamp[100];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    if (length == 0) {
        errno = EOVERFLOW;
        return false;
    }
    text += "# Created: ";
    text.append(stamp, length);
    text += '\n';
    return true;
}

// Lines 1 to 7: everything before the entries.
bool composeHead(std::string& text, const std::string& title, const std::string& description,
                 int size) {
    appendTitle(text, title);
    appendDescription(text, description);
    if (!appendCreated(text))
        return false;
    text += "# Generator: Mireth OpenFX Plugin by Orrin Labs\n\nLUT_3D_SIZE ";
    text += std::to_string(size);
    text += "\n\n";
    return true;
}

// Integer digits of the numbers of values at most largest in magnitude. Rounding may carry into
// one more digit (9.99… becomes 10.0…).
std::size_t integerDigitsUpTo(float largest) {
    std::size_t digits = 1;
    for (double limit = 10.0; static_cast<double>(largest) + 1.0 >= limit; limit *= 10.0)
        ++digits;
    return digits;
}

// The longest entry line of numbers with integerDigits digits before the point: three numbers (a
// sign, the integer digits, the point and precision digits), two blanks and the line feed.
std::size_t entryLineBound(std::size_t integerDigits, int precision) {
    return 3 * (integerDigits + static_cast<std::size_t>(precision) + 2) + 3;
}

// The slice buffers have room for one integer digit: values below 9 in magnitude, as a graded
// lattice has them. Room for the longest float of all in every buffer (174 bytes a line, against
// 42 at precision 10) made every call clear four times the memory, which cost as much as
// formatting.
constexpr std::size_t kBufferedIntegerDigits = 1;

// Strings for slices whose values are too wide for the buffers. A slice takes one, and gives it
// back once the file has its text, so that a table of wide numbers reuses a few, about as many as
// there are buffers, instead of holding one per slice.
class WideSlices {
public:
    explicit WideSlices(std::size_t slices) : held_(slices) {}

    // A string of bytes bytes for slice, kept until release(slice); nullptr when there is no
    // memory for it.
    char* take(std::size_t slice, std::size_t bytes) {
        std::string text;
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                text = std::move(free_.back());
                free_.pop_back();
            }
        }
        try {
            text.resize(bytes);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        held_[slice] = std::move(text);
        return held_[slice].data();
    }

    void release(std::size_t slice) {
        if (held_[slice].empty())
            return;
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(held_[slice]));
        held_[slice] = std::string();
    }

private:
    std::vector<std::string> held_; // by slice; each touched by one thread at a time
    std::mutex mutex_;
    std::vector<std::string> free_;
};

// Where each slice of entries starts, and past the last one the number of entries.
std::vector<std::size_t> sliceStarts(std::size_t entries, std::size_t sliceEntries) {
    std::vector<std::size_t> starts{0};
    for (std::size_t next = std::min(kFirstSliceEntries, sliceEntries); starts.back() < entries;
         next = std::min(2 * next, sliceEntries))
        starts.push_back(starts.back() + std::min(next, entries - starts.back()));
    return starts;
}

// Formats the entries in slices, on worker threads unless the table is small, and hands them to
// sink in order. False when the sink refused, or with refusal set when a value is not finite
// (CubeWriteError::valueNotFinite) or a wide slice found no memory.
bool formatEntries(const std::vector<float>& lut, int precision, const SlicePipeline::Sink& sink,
                   std::error_code& refusal) {
    const std::size_t entries = lut.size() / 3;
    const std::size_t sliceEntries =
        std::clamp((entries + 15) / 16, kFewestSliceEntries, kMostSliceEntries);
    const std::vector<std::size_t> starts = sliceStarts(entries, sliceEntries);
    const std::size_t slices = starts.size() - 1;
    // Asked once: the C library reads it from a system file on every call.
    static const unsigned processors = std::thread::hardware_concurrency();
    // A thread costs about as much to start and end as formatting a few thousand entries.
    const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(
        entries / kEntriesPerWorker, std::clamp(processors / 2, 1u, kMostWorkers)));
    const std::size_t lineRoom = entryLineBound(kBufferedIntegerDigits, precision);
    WideSlices wide(slices);
    std::size_t handedOver = 0;
    // Set by whichever thread finds a slice it cannot format.
    enum class Cannot { no, notFinite, noMemory };
    std::atomic<Cannot> cannot{Cannot::no};
    // Each slice checks its values as it formats them, while they are in the cache anyway: a
    // pass over the whole table first took about a twentieth of the write.
    const bool handed =
        SlicePipeline(slices, sliceEntries * lineRoom + kEntryLinesSlack, workers)
            .run(
                [&](std::size_t slice, char* buffer) -> std::optional<std::string_view> {
                    const float* values = lut.data() + 3 * starts[slice];
                    const std::size_t count = starts[slice + 1] - starts[slice];
                    const float largest = largestMagnitude(values, 3 * count);
                    if (!std::isfinite(largest)) {
                        cannot.store(Cannot::notFinite);
                        return std::nullopt;
                    }
                    const std::size_t digits = integerDigitsUpTo(largest);
                    if (digits > kBufferedIntegerDigits) {
                        buffer = wide.take(slice, count * entryLineBound(digits, precision) +
                                                      kEntryLinesSlack);
                        if (buffer == nullptr) {
                            cannot.store(Cannot::noMemory);
                            return std::nullopt;
                        }
                    }
                    const char* end = formatEntryLines(buffer, values, count, precision);
                    return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
                },
                [&](std::span<const std::string_view> texts) {
                    const bool taken = sink(texts);
                    for (std::size_t i = 0; i < texts.size(); ++i)
                        wide.release(handedOver + i);
                    handedOver += texts.size();
                    return taken;
                });
    if (cannot.load() == Cannot::notFinite)
        refusal = CubeWriteError::valueNotFinite;
    else if (cannot.load() == Cannot::noMemory)
        refusal = std::make_error_code(std::errc::not_enough_memory);
    return handed;
}

// Whether the table holds size³ entries.
bool tableHasSize(int size, const std::vector<float>& lut) {
    std::uint64_t count = 0;
    const auto n = static_cast<std::uint64_t>(size);
    if (__builtin_mul_overflow(n, n, &count) || __builtin_mul_overflow(count, n, &count) ||
        __builtin_mul_overflow(count, std::uint64_t{3}, &count))
        return false;
    return lut.size() == count;
}

// Writes the file once: the entries formatted and streamed into the publisher's file, which is
// published; failure says why not.
bool writeOnce(const std::string& path, const std::string& head, const std::vector<float>& lut,
               int precision, const std::function<bool()>& commitCheck, const CubeFileCalls& calls,
               std::error_code& failure) {
    // Disk space for the usual text: three numbers "d.ddd" per line.
    const auto lineBytes = static_cast<std::uint64_t>(3 * (precision + 2) + 3);
    const std::uint64_t expected = head.size() + lut.size() / 3 * lineBytes;
    CubeFilePublisher file(calls);
    // The file is made when the first slice is ready, while the workers format the next ones; a
    // table refused in its first slice makes no folder and no file.
    bool created = false;
    std::error_code refusal;
    const bool formatted = formatEntries(
        lut, precision,
        [&](std::span<const std::string_view> texts) {
            if (!created) {
                created = file.create(std::filesystem::path(path), expected);
                if (!created || !file.append(head))
                    return false;
            }
            return file.append(texts);
        },
        refusal);
    if (!formatted) {
        failure = file.failure() ? file.failure() : refusal;
        return false;
    }
    if (!file.publish(commitCheck)) {
        failure = file.failure();
        return false;
    }
    return true;
}

} // namespace

bool CubeWriter::write(const std::string& path, const std::string& title,
                       const std::string& description, int size, const std::vector<float>& lut,
                       int precision, const std::function<bool()>& commitCheck) {
    std::error_code ignored;
    return write(path, title, description, size, lut, precision, commitCheck, ignored);
}

bool CubeWriter::write(const std::string& path, const std::string& title,
                       const std::string& description, int size, const std::vector<float>& lut,
                       int precision, const std::function<bool()>& commitCheck,
                       std::error_code& failure) {
    return write(path, title, description, size, lut, precision, commitCheck, failure,
                 CubeFileCalls::system());
}

bool CubeWriter::write(const std::string& path, const std::string& title,
                       const std::string& description, int size, const std::vector<float>& lut,
                       int precision, const std::function<bool()>& commitCheck,
                       std::error_code& failure, const CubeFileCalls& calls) {
    failure = CubeWriteError::tableRefused;
    if (!isCubePrecision(precision) || size < 2 || path.empty() || !tableHasSize(size, lut))
        return false;
    try {
        std::string head;
        if (!composeHead(head, title, description, size)) {
            failure.assign(errno, std::system_category());
            return false;
        }
        // Once more when the file was removed before it had its name: the text is still here.
        if (!writeOnce(path, head, lut, precision, commitCheck, calls, failure) &&
            (failure != CubeWriteError::unfinishedFileRemoved ||
             !writeOnce(path, head, lut, precision, commitCheck, calls, failure)))
            return false;
        failure.clear();
        return true;
    } catch (const std::bad_alloc&) {
        failure = std::make_error_code(std::errc::not_enough_memory);
        return false;
    }
}

} // namespace zv
