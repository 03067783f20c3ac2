#pragma once

#include "app/resolve/PrereqStatus.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// What the prerequisites step shows for a set of check results: the five rows and the notes under
// them. Worked out from a plain copy of the results, so every combination can be tested as a table.
namespace zv {

class PrerequisitesState;

struct PrerequisitesSnapshot {
    PrereqStatus pythonFound = PrereqStatus::checking;
    std::optional<QString> pythonPath;
    std::optional<QString> pythonVersion;
    std::optional<QString> pythonArch;
    PrereqStatus resolveAppFound = PrereqStatus::checking;
    std::optional<QString> resolveAppPath;
    PrereqStatus resolveConnected = PrereqStatus::checking;
    PrereqStatus scriptingWorks = PrereqStatus::checking;
    std::optional<QString> scriptingErrorDetail;
    std::optional<QString> resolveVersionString;
    qint64 resolveVersionMajor = 0;

    static PrerequisitesSnapshot of(const PrerequisitesState& state);
};

// One row: the status icon, the title, the text at the trailing edge and the caption under it.
struct PrerequisiteRow {
    enum class Trailing {
        text,   // `detail` as a caption
        browse, // the "Browse..." button
    };
    QString title;
    PrereqStatus status = PrereqStatus::checking;
    Trailing trailing = Trailing::text;
    QString detail;
    // Shown only under a row that does not pass.
    std::optional<QString> caption;
    // The long path is shortened in the middle rather than at its end.
    bool elideMiddle = false;
    friend bool operator==(const PrerequisiteRow&, const PrerequisiteRow&) = default;
};

// The rows "Python 3", "Resolve App", "DaVinci Resolve", "Resolve Version", "Scripting API".
QList<PrerequisiteRow> prerequisiteRows(const PrerequisitesSnapshot& results);

// The notes under "Re-check", each only under its condition.
struct PrerequisiteNotes {
    bool pythonNotFoundBox = false;
    // The major version the "older than 20" warning names, when it shows.
    std::optional<qint64> oldVersionWarning;
    bool compatibilityBox = false;
    friend bool operator==(const PrerequisiteNotes&, const PrerequisiteNotes&) = default;
};
PrerequisiteNotes prerequisiteNotes(const PrerequisitesSnapshot& results);

// The texts of the notes.
QString oldVersionWarningText(qint64 major);

} // namespace zv
