#pragma once

#include "app/resolve/ResolveResult.h"

#include <QList>
#include <QString>

namespace zv {

// One suspected spatial effect found by the preflight scan.
struct PreflightWarning {
    QString tier;     // "blocklist", "heuristic" or "legacy"
    QString toolName; // the tool as Resolve lists it; for "legacy" the node's label
    QString location; // e.g. "Clip L1 node 3"; for "legacy" only "node 3"
    QString nodeLabel;

    bool operator==(const PreflightWarning&) const = default;
};

// The warnings in a preflight program's output, which holds one outcome line: "OK:CLEAN", or
// "WARN:" with entries separated by ";;", fields by "|"; an entry with fewer than four fields is
// skipped and fields past the fourth are ignored. Output without an outcome line is a failure
// that quotes it (the answer was not seen, which is never a clean scan), and so is output with
// more than one: the program prints exactly one, so a second can only come from a text of the
// project that broke a line, and which of them is true is unknown.
ResolveResult<QList<PreflightWarning>> parsePreflightOutput(const QString& output);

} // namespace zv
