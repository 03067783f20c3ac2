/*
 * Turns the preflight scan's outcome into a list of suspected spatial effects or an error.
 * preflightFindings reads the outcome and passes a WARN text to preflightEntries to split.
 */
#include "app/resolve/PreflightWarning.h"

#include "app/resolve/PythonFailureText.h"

#include <QStringList>

namespace zv {

QList<PreflightWarning> preflightEntries(const QString& entries) {
    QList<PreflightWarning> warnings;
    // A trailing or doubled ";;" yields an empty entry, which gives one field and is skipped.
    for (const QString& entry : entries.split(QStringLiteral(";;"))) {
        const QStringList fields = entry.split(QLatin1Char('|'));
        if (fields.size() < 4)
            continue;
        warnings.append({fields[0], fields[1], fields[2], fields[3]});
    }
    return warnings;
}

ResolveResult<QList<PreflightWarning>>
preflightFindings(const std::optional<ProgramOutcome>& outcome, const QString& printed) {
    // Only the exact text CLEAN counts; an OK with any other text falls to the error below.
    if (outcome && outcome->kind == ProgramOutcome::Kind::ok &&
        outcome->text == QLatin1String("CLEAN"))
        return QList<PreflightWarning>();
    if (outcome && outcome->kind == ProgramOutcome::Kind::warn)
        return preflightEntries(outcome->text);
    // Never a clean scan: a spatial effect would then spoil the LUT unannounced.
    const QString text = printed.trimmed();
    return ResolveError::scriptError(
        QStringLiteral("The scan for spatial effects gave no answer, so whether the grade holds "
                       "any is unknown. ") +
        (text.isEmpty() ? QStringLiteral("It printed nothing.")
                        : QStringLiteral("It printed: ") + quotedProgramText(text)));
}

} // namespace zv
