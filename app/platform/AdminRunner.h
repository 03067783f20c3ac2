#pragma once

#include <QString>
#include <QStringList>

// Running one command with administrator rights, after the system has asked the user for them.
namespace zv {

// One privileged command in the two forms the platforms take it in. Linux runs `arguments` as an
// argument vector (no shell ever sees the values in it); macOS can only hand a shell line to the
// administrator prompt, so it takes `shellLine`, whose values must already be quoted as shell
// words.
struct AdminCommand {
    QStringList arguments;
    QString shellLine;
};

struct AdminResult {
    enum class Outcome {
        succeeded,
        failed,      // the command or the prompt failed; message says why
        cancelled,   // the user dismissed the prompt
        unavailable, // the privileged command could not be prepared or started at all
    };
    Outcome outcome = Outcome::failed;
    QString message; // the system's words; may be empty

    bool ok() const { return outcome == Outcome::succeeded; }
};

class AdminRunner {
public:
    virtual ~AdminRunner() = default;
    // Blocks until the command has ended or the user has dismissed the prompt.
    virtual AdminResult run(const AdminCommand& command) = 0;
};

} // namespace zv
