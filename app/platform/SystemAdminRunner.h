#pragma once

#include "app/platform/AdminRunner.h"
#include "app/platform/ProgramInvocation.h"

// The platform's own way to run a command as administrator: pkexec on Linux, an AppleScript
// "do shell script ... with administrator privileges" through osascript on macOS.
namespace zv {

class SystemAdminRunner : public AdminRunner {
public:
    AdminResult run(const AdminCommand& command) override;
};

// What each platform starts for a command, and how it reads the way the command ended. Both forms
// exist everywhere so that each can be tested on any machine.
ProgramInvocation pkexecInvocation(const AdminCommand& command);
ProgramInvocation osascriptInvocation(const AdminCommand& command);
AdminResult pkexecResult(int exitCode, const QString& standardError);
AdminResult osascriptResult(int exitCode, const QString& standardError);

} // namespace zv
