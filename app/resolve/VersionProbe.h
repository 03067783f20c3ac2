#pragma once

#include "app/resolve/ProgramAnswers.h"

#include <QString>
#include <optional>

// The program that asks a Python interpreter for its version and machine
// (programs/version_probe.py.in), and the reading of its answer ("OK:3.11.4|x86_64").
namespace zv {

struct PythonInfo {
    QString version;             // major.minor.micro
    std::optional<QString> arch; // absent when the answer has no "|"
};

QString versionProbeProgram();

// From the program's outcome; absent when it answered none, or one whose text, trimmed, holds no
// ".".
std::optional<PythonInfo> parseVersionProbe(const ProgramAnswers& answers);

} // namespace zv
