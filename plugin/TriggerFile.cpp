/*
 * Reads the capture request file and turns its text into a TriggerSettings record. Reading goes
 * through readOpenFile, which takes a descriptor opened non-blocking, accepts only a regular file
 * and reads it to its end. The parseTriggerFile overloads pass those bytes to parseTriggerContent,
 * which resets the record, keeps the raw bytes and applies each key=value line through applyLine.
 * When the file cannot be read, the record is reset to its defaults, so found stays false.
 * captureRequestMatches rereads the file and compares it byte for byte with a stored rawContent,
 * so a caller can tell whether the request changed after it was parsed.
 */
#include "plugin/TriggerFile.h"

#include "common/CaptureFiles.h"
#include "common/PrivateTempFolder.h"
#include "plugin/TriggerFileInternal.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {

// The same six characters that isspace accepts in the C locale, tested without depending on the
// locale or on the sign of char for bytes above 127.
bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Only A to Z change; every other byte, including UTF-8 sequences, passes through untouched.
char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string asciiLowerCopy(std::string text) {
    for (char& c : text)
        c = asciiLower(c);
    return text;
}

// Reads a base-10 number the way the standard string-to-integer conversion does: leading white
// space, an optional sign, at least one digit, stopping at the first non-digit. False when there
// is no number or it leaves the 32-bit range.
bool parseLeadingInt(const std::string& text, std::int32_t& out) {
    std::size_t i = 0;
    while (i < text.size() && isAsciiSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The limit is 2147483647 for a positive number and 2147483648 for a negative one, so
    // "-2147483648" fits: the magnitude equals the limit, and negating it gives the 32-bit
    // minimum.
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                 : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
        // The check runs after each digit, so value never exceeds the limit before it is
        // multiplied and cannot overflow 64 bits. For example, "2147483648" fails on its last
        // digit.
        if (value > limit)
            return false;
    }
    // Text such as "  -" or "abc" has no digits and fails. Trailing text is ignored, so "12px"
    // reads as 12.
    if (digits == 0)
        return false;
    out = static_cast<std::int32_t>(negative ? -value : value);
    return true;
}

// Caps a value quoted in a message at 64 characters plus "...", so a very long value cannot bury
// the rest of the text.
std::string shownValue(const std::string& value) {
    constexpr std::size_t kShown = 64;
    return value.size() <= kShown ? value : value.substr(0, kShown) + "...";
}

// Applies one key=value line; false with a message when a numeric value is malformed.
bool applyLine(const std::string& key, const std::string& value, TriggerSettings& s,
               const std::string& where, std::string& error) {
    // Only the four numeric keys set this pointer. One shared step after the chain then parses the
    // value and reports a failure for all of them.
    std::int32_t* number = nullptr;
    if (key == "OUTPUT_PATH") {
        s.outputPath = value;
    } else if (key == "LUT_TITLE") {
        s.lutTitle = value;
    } else if (key == "LUT_DESCRIPTION") {
        s.lutDescription = value;
    } else if (key == "REQUEST_ID") {
        s.requestId = value;
    } else if (key == "CLAMP_OUTPUT_01") {
        bool clamp = false;
        // A word parseBoolValue does not know leaves clampOutput01 at -1 (not given), so
        // shouldClampOutput01 falls back to the parameter.
        if (parseBoolValue(value, clamp))
            s.clampOutput01 = clamp ? 1 : 0;
    } else if (key == "REQUIRE_HALD_READY") {
        // A word parseBoolValue does not know leaves the field as it was: the default false, or
        // the value an earlier line set.
        parseBoolValue(value, s.requireHaldReady);
    } else if (key == "HALD_LEVEL") {
        const std::string word = asciiLowerCopy(value);
        // These words set 0 without parsing a number. Any other text, such as "17", goes to the
        // integer parse below.
        if (word == "auto" || word == "native" || word == "autonative")
            s.haldLevel = 0;
        else
            number = &s.haldLevel;
    } else if (key == "LUT_QUALITY") {
        number = &s.lutQuality;
    } else if (key == "LUT_SIZE") {
        number = &s.lutSize;
    } else if (key == "DECIMAL_PRECISION") {
        number = &s.decimalPrecision;
    }
    // Unknown keys leave number null and are accepted silently. On a failed parse the field keeps
    // its earlier value, because parseLeadingInt writes out only on success.
    if (number != nullptr && !parseLeadingInt(value, *number)) {
        error = where + ": " + key +
                " must be a whole number from -2147483648 to 2147483647, got \"" +
                shownValue(value) + "\"";
        return false;
    }
    return true;
}

} // namespace

// Leading trimming removes only blanks and tabs, while trailing trimming also removes line feeds
// and carriage returns, so a CRLF line parses the same as an LF one.
std::string trimString(const std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    std::size_t end = text.size();
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n' ||
                           text[end - 1] == '\r'))
        --end;
    return text.substr(begin, end - begin);
}

bool parseBoolValue(const std::string& text, bool& out) {
    const std::string word = asciiLowerCopy(trimString(text));
    if (word == "1" || word == "true" || word == "yes" || word == "on") {
        out = true;
        return true;
    }
    if (word == "0" || word == "false" || word == "no" || word == "off") {
        out = false;
        return true;
    }
    return false;
}

void parseTriggerContent(std::string_view content, const std::string& source,
                         TriggerSettings& settings) {
    // Resetting first means no field from an earlier parse survives into this one.
    settings = TriggerSettings{};
    settings.found = true;
    // These are the exact bytes, taken before any trimming; captureRequestMatches later compares
    // against them.
    settings.rawContent.assign(content);

    // A first line without "=" is the old form: the whole request is an output path.
    const std::string firstLine = trimString(std::string(content.substr(0, content.find('\n'))));
    if (firstLine.find('=') == std::string::npos) {
        if (firstLine.find('\0') != std::string::npos)
            settings.refusal = "Request file " + source +
                               ", line 1: the output path holds a NUL "
                               "byte; request refused";
        else
            settings.outputPath = firstLine;
        return;
    }

    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t feed = content.find('\n', start);
        const std::size_t end = feed == std::string_view::npos ? content.size() : feed;
        ++lineNumber;
        const std::string line = trimString(std::string(content.substr(start, end - start)));
        // Moving past the newline. On a last line without one, start becomes size() + 1, which
        // ends the loop.
        start = end + 1;
        const std::size_t equals = line.find('=');
        // Blank lines, '#' lines and lines without '=' are skipped, but lineNumber still counts
        // them, so messages point at the right line.
        if (line.empty() || line.front() == '#' || equals == std::string::npos)
            continue;
        const std::string key = trimString(line.substr(0, equals));
        const std::string value = trimString(line.substr(equals + 1));
        // A path or text cut at a NUL byte would be used as something the writer never meant.
        if (line.find('\0') != std::string::npos) {
            // Only the first problem is recorded; later ones leave the refusal text unchanged.
            if (settings.refusal.empty())
                settings.refusal = "Request file " + source + ", line " +
                                   std::to_string(lineNumber) + ": " + key +
                                   " holds a NUL byte; request refused";
            continue;
        }
        // A number that cannot be read refuses the request, but the remaining lines are still
        // read so that a request with an id is answered in its result file.
        std::string malformed;
        // applyLine has already stored every value it could use, so the request id and other
        // fields stay set even when the request is refused.
        if (!applyLine(key, value, settings,
                       "Request file " + source + ", line " + std::to_string(lineNumber),
                       malformed) &&
            settings.refusal.empty())
            settings.refusal = malformed + "; request refused";
    }
}

namespace {

// Reads an open descriptor of a regular file to its end; closes it.
std::optional<std::string> readOpenFile(int fd) {
    // A failed open arrives here as a negative descriptor and is reported as absent; there is
    // nothing to close.
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    // fstat runs on the descriptor that is already open, so the file that was checked is the same
    // file that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    // The size is only a capacity hint. The loop reads until read returns 0, whatever the size
    // was.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return bytes;
}

// Non-blocking so that a pipe planted at the name cannot stall a render.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

} // namespace

std::optional<std::string> readCaptureFile(const std::string& path) {
    return readOpenFile(::open(path.c_str(), kReadFlags));
}

std::optional<std::string> readRequestFile(const TempFolder& folder) {
    return readOpenFile(folder.openFile(kRequestFileName, kReadFlags));
}

// When the file cannot be read, settings are reset to their defaults, so found is false and
// refusal is empty.
void parseTriggerFile(const std::string& path, TriggerSettings& settings) {
    const std::optional<std::string> content = readCaptureFile(path);
    if (!content) {
        settings = TriggerSettings{};
        return;
    }
    parseTriggerContent(*content, path, settings);
}

void parseTriggerFile(const TempFolder& folder, TriggerSettings& settings) {
    const std::optional<std::string> content = readRequestFile(folder);
    if (!content) {
        settings = TriggerSettings{};
        return;
    }
    // The joined path serves only as the name in messages; the file itself was opened relative to
    // the folder.
    parseTriggerContent(*content, joinPath(folder.path, kRequestFileName), settings);
}

bool parseTriggerFile(TriggerSettings& settings, std::string& error) {
    // The folder is looked up on each call. Its error text is passed through, and in that case
    // settings are left untouched.
    const TempFolder folder = privateTempFolder();
    if (!folder.ok()) {
        error = folder.error;
        return false;
    }
    parseTriggerFile(folder, settings);
    return true;
}

// A file that cannot be read never matches, not even an empty rawContent.
bool captureRequestMatches(const std::string& path, const std::string& rawContent) {
    const std::optional<std::string> content = readCaptureFile(path);
    return content && *content == rawContent;
}

bool captureRequestMatches(const TempFolder& folder, const std::string& rawContent) {
    const std::optional<std::string> content = readRequestFile(folder);
    return content && *content == rawContent;
}

} // namespace zv
