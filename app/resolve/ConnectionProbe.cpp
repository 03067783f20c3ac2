/*
 * Fills the connection-probe template with the library path, and turns that program's answer back
 * into findings. Only an outcome of kind ok whose text parses as a JSON object is read; each key
 * is then read on its own, so a missing or wrongly typed key leaves its field at the default.
 */
#include "app/resolve/ConnectionProbe.h"

#include "app/resolve/ProgramTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace zv {

namespace {

std::optional<qint64> integerOf(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    // Truncates toward zero: 3.9 gives 3, -2.5 gives -2. The negated test also refuses NaN, and
    // the upper bound is strict because the largest qint64 as a double rounds up to 2^63, which
    // the cast could not hold.
    const double number = std::trunc(value.toDouble());
    if (!(number >= static_cast<double>(std::numeric_limits<qint64>::min()) &&
          number < static_cast<double>(std::numeric_limits<qint64>::max())))
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

QString connectionProbeProgram(const QString& libraryPath) {
    return ProgramTemplate::named(QStringLiteral("connection_probe"))
        .set(QStringLiteral("libraryPath"), libraryPath)
        .render();
}

std::optional<ConnectionFindings> parseConnectionProbe(const ProgramAnswers& answers) {
    const std::optional<ProgramOutcome>& outcome = answers.outcome();
    if (!outcome || outcome->kind != ProgramOutcome::Kind::ok)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(outcome->text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    ConnectionFindings findings;
    // Only a JSON true counts; the string "true" or the number 1 leave it false.
    findings.libraryLoaded = object.value(QLatin1String("fusionscript")) == QJsonValue(true);
    findings.connected = object.value(QLatin1String("connected")) == QJsonValue(true);
    if (const QJsonValue detail = object.value(QLatin1String("error")); detail.isString())
        findings.error = detail.toString();
    if (const QJsonValue version = object.value(QLatin1String("version")); version.isArray()) {
        QList<qint64> numbers;
        for (const QJsonValue& item : version.toArray())
            if (const auto number = integerOf(item))
                numbers.append(*number);
        if (!numbers.isEmpty())
            findings.version = numbers;
    }
    if (const QJsonValue versionString = object.value(QLatin1String("version_string"));
        versionString.isString())
        findings.versionString = versionString.toString();
    return findings;
}

} // namespace zv
