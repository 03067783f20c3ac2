#pragma once

#include "app/platform/FileRevealer.h"
#include "app/platform/ProgramInvocation.h"

namespace zv {

// xdg-open on Linux, open on macOS; the folder always travels as one argument.
class SystemFileRevealer : public FileRevealer {
public:
    void revealFolder(const QString& folder) override;
};

ProgramInvocation revealInvocation(const QString& folder);

} // namespace zv
