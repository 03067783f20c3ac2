#pragma once

#include "testing/resolve-sim/ResolveSimHarness.h"

#include <QString>
#include <QStringList>

// Runs Python programs against a stand-in as the application runs its generated ones: a fresh
// interpreter (the harness's), the stand-in's TMPDIR.
namespace zv::sim {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runPython(const ResolveSimHarness& sim, const QStringList& args);

// A program that loads the library at sys.argv[1] as the generated programs do and binds
// `resolve` to scriptapp('Resolve'); the body follows.
QString programWithLibrary(const QString& body);

} // namespace zv::sim
