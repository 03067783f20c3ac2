#pragma once

#include "app/resolve/ProgramAnswers.h"
#include "app/resolve/ResolveResult.h"

#include <QList>
#include <QString>
#include <optional>

namespace zv {

// One suspected spatial effect found by the preflight scan.
struct PreflightWarning {
    QString tier;     // "blocklist", "heuristic" or "legacy"
    QString toolName; // the tool as Resolve lists it; for "legacy" the node's label
    QString location; // e.g. "Clip L1 node 3"; for "legacy" only "node 3"
    QString nodeLabel;

    bool operator==(const PreflightWarning&) const = default;
};

// The findings of a "WARN:" outcome: entries separated by ";;", fields by "|"; an entry with
// fewer than four fields is skipped and fields past the fourth are ignored.
QList<PreflightWarning> preflightEntries(const QString& entries);

// What the preflight program's outcome says: "OK:CLEAN" or the findings of "WARN:". Any other
// outcome, or none, is a failure that quotes what the program printed (the answer was not seen,
// which is never a clean scan).
ResolveResult<QList<PreflightWarning>>
preflightFindings(const std::optional<ProgramOutcome>& outcome, const QString& printed);

} // namespace zv
