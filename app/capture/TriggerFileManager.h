#pragma once

#include "app/capture/CaptureLock.h"
#include "app/capture/TriggerContent.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <variant>

// The application's side of the two files it shares with the plug-in: it writes the request,
// waits for the plug-in to consume it, removes one left unconsumed, and reads and deletes the
// plug-in's response. Both files live in the user's private temporary folder.
//
// The manager holds nothing but where that folder is, so one value may be used from any thread.
namespace zv {

class TriggerFileManager {
public:
    using TriggerContent = zv::TriggerContent;

    // How the wait for deletion tells the time and pauses between looks: the system's monotonic
    // clock and a real sleep, or a pretend one in tests.
    struct WaitClock {
        std::function<std::chrono::steady_clock::time_point()> now;
        std::function<void(std::chrono::milliseconds)> sleep;

        static WaitClock system();
    };
    static constexpr std::chrono::milliseconds kDeletionPollInterval{100};

    struct FileStatus {
        QString error; // empty on success

        bool ok() const { return error.isEmpty(); }
    };

    struct FilePath {
        QString path;
        QString error; // set when the private temporary folder cannot be used

        bool ok() const { return error.isEmpty(); }
    };

    // The user's private temporary folder, looked up afresh by every operation (a cleaner may
    // remove it between captures; the lookup makes it again).
    TriggerFileManager();
    // A folder of the caller's choosing; tests give one of their own.
    explicit TriggerFileManager(QString folder);

    // The request text: one KEY=value line per present field, joined by line feeds, with no line
    // feed at the end. A line feed or carriage return inside a value becomes a blank, so no value
    // can split its line or add a key of its own.
    static QString buildTriggerString(const TriggerContent& content);

    // Takes the capture lock beside the request at once, or says why not (CaptureLock::take), or
    // that the folder cannot be used.
    std::variant<CaptureLock, QString> lockCapture() const;
    // Where that lock lives, for one who looks whether a capture holds it without taking it.
    FilePath captureLockPath() const;

    // Where the request lives, for a program that writes the same text there itself.
    FilePath requestFilePath() const;
    FilePath responseFilePath() const;

    // Replaces the request atomically, so the plug-in never sees half of one: every write, the
    // flush and the sync are checked before the new file takes the name, and the system's reason
    // (such as "No space left on device") is the error. Whatever stood at the name, a symbolic
    // link included, is replaced, never written through.
    FileStatus writeTriggerFile(const TriggerContent& content) const;
    // Blocks until the request is gone (true) or timeoutSeconds have passed (false), looking
    // every 100 ms; the first look comes at once, after the time check. Run it off the main
    // thread.
    bool waitForDeletion(double timeoutSeconds) const;
    bool waitForDeletion(double timeoutSeconds, const WaitClock& clock) const;
    // Whether anything at all is at the request path (a dangling symbolic link included).
    bool triggerFileExists() const;
    // Removes the request if there is one; nothing there is no failure.
    FileStatus deleteTriggerFile() const;
    // The response's text trimmed of white space at both ends; none when there is no response or
    // it cannot be read as UTF-8. The file is removed either way. A symbolic link is never
    // followed: it is removed and counts as no response.
    std::optional<QString> readAndDeleteResponseFile() const;

private:
    FilePath pathOf(std::string_view fileName) const;

    std::optional<QString> m_folder;
};

} // namespace zv
