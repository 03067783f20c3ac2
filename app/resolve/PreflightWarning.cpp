#include "app/resolve/PreflightWarning.h"

#include "app/platform/ShortenedText.h"

#include <QStringList>

namespace zv {

namespace {

bool isOutcomeLine(const QString& line) {
    return line.startsWith(QLatin1String("OK:CLEAN")) || line.startsWith(QLatin1String("WARN:"));
}

QList<PreflightWarning> warningsOf(const QString& outcome) {
    QList<PreflightWarning> warnings;
    if (!outcome.startsWith(QLatin1String("WARN:")))
        return warnings;
    const QStringList entries = outcome.mid(5).split(QStringLiteral(";;"));
    for (const QString& entry : entries) {
        const QStringList fields = entry.split(QLatin1Char('|'));
        if (fields.size() < 4)
            continue;
        warnings.append({fields[0], fields[1], fields[2], fields[3]});
    }
    return warnings;
}

} // namespace

ResolveResult<QList<PreflightWarning>> parsePreflightOutput(const QString& output) {
    QStringList outcomes = output.split(QLatin1Char('\n'));
    outcomes.removeIf([](const QString& line) { return !isOutcomeLine(line); });
    if (outcomes.size() > 1)
        return ResolveError::scriptError(
            QStringLiteral("The scan for spatial effects gave more than one answer, so its "
                           "findings cannot be trusted."));
    if (outcomes.isEmpty()) {
        // Never a clean scan: a spatial effect would then spoil the LUT unannounced.
        const QString printed = output.trimmed();
        return ResolveError::scriptError(
            QStringLiteral("The scan for spatial effects gave no answer, so whether the grade "
                           "holds any is unknown. ") +
            (printed.isEmpty() ? QStringLiteral("It printed nothing.")
                               : QStringLiteral("It printed: ") +
                                     shortenedInMiddle(printed, kLongestQuotedOutput)));
    }
    return warningsOf(outcomes.first());
}

} // namespace zv
