#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// A program and its argument vector, as handed to QProcess: no shell parses it.
struct ProgramInvocation {
    QString program;
    QStringList arguments;
};

} // namespace zv
