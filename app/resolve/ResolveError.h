#pragma once

#include <QString>

namespace zv {

// The most characters of a program's text on standard output or error (the scripting library's,
// the interpreter's) that a failure quotes (quotedProgramText), and of any other text a failure
// quotes from a program's run.
inline constexpr qsizetype kLongestQuotedOutput = 500;

// A failure of the bridge to the colour application. Each kind has one fixed user-facing text;
// kinds with a payload splice it in.
class ResolveError {
public:
    enum class Kind {
        scriptError,            // payload: the program's ERROR answer, or the text of its run
        fusionscriptLoadFailed, // payload: the text of a run whose library could not load
        unsupportedVersion,     // payload: the running version, major.minor.patch
        pythonNotFound,         // payload: why an interpreter that is there does not run
        timeout,
        // Not one of the bridge's own failures: the interpreter could not be started at all. The
        // payload is the platform's message, shown unchanged.
        launchFailed,
        // Not one of the bridge's own failures either: a program changed the grade and neither it
        // nor a second attempt could put it back. The payload says what is left and what to do.
        cleanupFailed,
    };

    static ResolveError scriptError(QString text) { return {Kind::scriptError, std::move(text)}; }
    static ResolveError fusionscriptLoadFailed(QString detail) {
        return {Kind::fusionscriptLoadFailed, std::move(detail)};
    }
    static ResolveError unsupportedVersion(QString version) {
        return {Kind::unsupportedVersion, std::move(version)};
    }
    // detail: why an interpreter that is there does not run, when one is; empty otherwise.
    static ResolveError pythonNotFound(QString detail = {}) {
        return {Kind::pythonNotFound, std::move(detail)};
    }
    static ResolveError timeout() { return {Kind::timeout, {}}; }
    static ResolveError launchFailed(QString platformMessage) {
        return {Kind::launchFailed, std::move(platformMessage)};
    }
    static ResolveError cleanupFailed(QString whatIsLeft) {
        return {Kind::cleanupFailed, std::move(whatIsLeft)};
    }

    Kind kind() const { return m_kind; }
    const QString& payload() const { return m_payload; }

    // The text the user sees.
    QString errorDescription() const;

    bool operator==(const ResolveError&) const = default;

private:
    ResolveError(Kind kind, QString payload) : m_kind(kind), m_payload(std::move(payload)) {}

    Kind m_kind;
    QString m_payload;
};

} // namespace zv
