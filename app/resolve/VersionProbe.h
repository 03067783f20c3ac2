#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The one-line program that asks a Python interpreter for its version and machine, and the
// reading of its answer ("3.11.4|x86_64").
namespace zv {

struct PythonInfo {
    QString version;             // major.minor.micro
    std::optional<QString> arch; // absent when the answer has no "|"
};

QString versionProbeProgram();

// Absent when the output is not UTF-8 or, trimmed, holds no ".".
std::optional<PythonInfo> parseVersionProbe(const QByteArray& output);

} // namespace zv
