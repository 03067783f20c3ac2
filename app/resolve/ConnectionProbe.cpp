#include "app/resolve/ConnectionProbe.h"

#include "app/resolve/ProgramTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace zv {

namespace {

// Loads the library by path under the name "fusionscript", as every generated program does, so
// that what this probe reports is what a capture will meet. Whatever succeeded before a failure
// stays true; the program always answers its object, as "OK:{...}", and ends with status 0.
const char* const program = R"PY(import importlib.util, os, sys, json, platform
lib_path = "{{literal:libraryPath}}"
{{include:native_path}}
{{include:output_line}}


result = {"fusionscript": False, "connected": False, "version": None, "version_string": None, "error": None}
if not os.path.exists(native_path(lib_path)):
    result["error"] = "File not found: " + lib_path
else:
    try:
        origin = importlib.util.spec_from_file_location("fusionscript", native_path(lib_path))
        module = importlib.util.module_from_spec(origin)
        origin.loader.exec_module(module)
        result["fusionscript"] = True
        resolve = module.scriptapp("Resolve")
        if resolve:
            result["connected"] = True
            version = resolve.GetVersion()
            if version:
                try:
                    result["version"] = list(version)
                except TypeError:
                    result["version"] = [version]
            result["version_string"] = resolve.GetVersionString()
    except ImportError as e:
        result["error"] = "ImportError: " + str(e)
    except Exception as e:
        result["error"] = type(e).__name__ + ": " + str(e)
say("OK:" + json.dumps(result))
sys.exit(0)
)PY";

std::optional<qint64> integerOf(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = std::trunc(value.toDouble());
    if (!(number >= static_cast<double>(std::numeric_limits<qint64>::min()) &&
          number < static_cast<double>(std::numeric_limits<qint64>::max())))
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

QString connectionProbeProgram(const QString& libraryPath) {
    return ProgramTemplate(QString::fromUtf8(program))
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
