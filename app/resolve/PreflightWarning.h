#pragma once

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

// The warnings in a preflight program's output: the last "WARN:" or "OK:CLEAN" line decides.
// Entries are separated by ";;", fields by "|"; an entry with fewer than four fields is skipped
// and fields past the fourth are ignored. No outcome line means no warnings.
QList<PreflightWarning> parsePreflightOutput(const QString& output);

} // namespace zv
