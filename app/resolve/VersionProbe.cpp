/*
 * Renders the version-probe program from its template and reads its OK answer into a version and
 * an optional machine architecture.
 */
#include "app/resolve/VersionProbe.h"

#include "app/resolve/ProgramTemplate.h"

#include <QStringList>

namespace zv {

QString versionProbeProgram() {
    return ProgramTemplate::named(QStringLiteral("version_probe")).render();
}

std::optional<PythonInfo> parseVersionProbe(const ProgramAnswers& answers) {
    const std::optional<ProgramOutcome>& outcome = answers.outcome();
    if (!outcome || outcome->kind != ProgramOutcome::Kind::ok)
        return std::nullopt;
    const QString text = outcome->text.trimmed();
    if (!text.contains(QLatin1Char('.')))
        return std::nullopt;
    // Example: "3.11.4|x86_64" gives version 3.11.4 and arch x86_64, and "3.11.4" gives no arch.
    // Any parts after the second are ignored.
    const QStringList parts = text.split(QLatin1Char('|'));
    PythonInfo info{parts.at(0), std::nullopt};
    if (parts.size() >= 2)
        info.arch = parts.at(1);
    return info;
}

} // namespace zv
