#include "app/resolve/ResolveConnector.h"

#include "app/resolve/ProgramTemplate.h"
#include "app/resolve/ScriptRunner.h"
#include "common/LutOutputPath.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUuid>

namespace zv {

namespace {

// The text after `prefix` when the output begins with it.
std::optional<QString> after(const QString& output, QLatin1String prefix) {
    if (!output.startsWith(prefix))
        return std::nullopt;
    return output.mid(prefix.size());
}

// The run's failure, or the program's own "ERROR:" outcome.
std::optional<ResolveError> failureOf(const ResolveResult<QString>& result) {
    if (!result.ok())
        return result.error();
    if (const auto text = after(result.value(), QLatin1String("ERROR:")))
        return ResolveError::scriptError(*text);
    return std::nullopt;
}

} // namespace

ResolveConnector::ResolveConnector(PlatformPaths paths, BridgeLimits limits)
    : m_paths(std::move(paths)), m_limits(limits) {}

ResolveConnector& ResolveConnector::shared() {
    static ResolveConnector instance(platformPaths());
    return instance;
}

std::optional<QString> ResolveConnector::pythonPath() const {
    std::lock_guard lock(m_pythonPathMutex);
    return m_pythonPath;
}

void ResolveConnector::findInterpreter(const QString&) {
    for (const QString& candidate : m_paths.pythonCandidates) {
        const QFileInfo file(candidate);
        const ProbedInterpreter now{file.lastModified(), file.size(), false};
        std::optional<bool> works;
        {
            std::lock_guard lock(m_pythonPathMutex);
            const auto known = m_probed.find(candidate);
            if (known != m_probed.end() && known->second.modified == now.modified &&
                known->second.size == now.size)
                works = known->second.works;
        }
        if (!works) {
            works = interpreterWorks(candidate, m_limits.probeTimeout);
            std::lock_guard lock(m_pythonPathMutex);
            m_probed[candidate] = ProbedInterpreter{now.modified, now.size, *works};
        }
        if (*works) {
            std::lock_guard lock(m_pythonPathMutex);
            m_pythonPath = candidate;
            return;
        }
    }
}

ResolveResult<QString> ResolveConnector::runPythonScript(const QString& program,
                                                         const QString& resolveLibPath,
                                                         std::chrono::milliseconds timeout) const {
    const std::optional<QString> python = pythonPath();
    if (!python)
        return ResolveError::pythonNotFound();

    // The scripting library finds its API through these; inherited values are replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RESOLVE_SCRIPT_API"), m_paths.scriptApiPath);
    environment.insert(QStringLiteral("RESOLVE_SCRIPT_LIB"), resolveLibPath);
    environment.insert(QStringLiteral("PYTHONPATH"), m_paths.scriptModulesPath);
    return ScriptRunner(environment, m_limits.terminateGrace).run(*python, program, timeout);
}

std::optional<ResolveError> ResolveConnector::connect(const QString& resolveLibPath,
                                                      const QString& resolveAppPath) {
    if (!pythonPath())
        findInterpreter(resolveAppPath);
    const QString program = ProgramTemplate::named(QStringLiteral("connect"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .render();
    const auto result = run(program, resolveLibPath);
    if (result.ok()) {
        if (const auto version = after(result.value(), QLatin1String("VERSION:")))
            return ResolveError::unsupportedVersion(*version);
    }
    if (auto failure = failureOf(result))
        return failure;
    if (!m_isConnected.exchange(true))
        emit isConnectedChanged(true);
    return std::nullopt;
}

std::optional<ResolveError> ResolveConnector::enableNode(const QString& label,
                                                         const QString& resolveLibPath, int) {
    const QString program = ProgramTemplate::named(QStringLiteral("enable_node"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("label"), label)
                                .render();
    return failureOf(run(program, resolveLibPath));
}

void ResolveConnector::disableNode(const QString& label, const QString& resolveLibPath, int) {
    const QString program = ProgramTemplate::named(QStringLiteral("disable_node"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("label"), label)
                                .render();
    run(program, resolveLibPath);
}

ResolveResult<QList<PreflightWarning>>
ResolveConnector::preflightScan(const QString& resolveLibPath, int graphType) {
    const QString program = ProgramTemplate::named(QStringLiteral("preflight_scan"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("graphType"), graphType)
                                .render();
    const auto result = run(program, resolveLibPath);
    if (!result.ok())
        return result.error();
    return parsePreflightOutput(result.value());
}

std::optional<ResolveError>
ResolveConnector::captureWithAutoDisable(const QString& requestText, const QString& requestPath,
                                         const QString& resolveLibPath) {
    const QString program = ProgramTemplate::named(QStringLiteral("capture_with_auto_disable"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("requestPath"), requestPath)
                                .set(QStringLiteral("requestText"), requestText)
                                .render();
    const auto result = run(program, resolveLibPath);
    if (!result.ok())
        return result.error();
    // The last outcome line decides; the clean-up's DEBUG line after it is not one.
    const QStringList lines = result.value().split(QLatin1Char('\n'));
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (const auto text = after(*line, QLatin1String("ERROR:")))
            return ResolveError::scriptError(*text);
        if (line->startsWith(QLatin1String("OK:CAPTURED")))
            return std::nullopt;
    }
    return std::nullopt;
}

void ResolveConnector::refreshLutList(const QString& resolveLibPath) {
    const QString program = ProgramTemplate::named(QStringLiteral("refresh_lut_list"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .render();
    run(program, resolveLibPath);
}

ResolveResult<std::optional<QString>> ResolveConnector::exportDrx(const QString& outputDir,
                                                                  const QString& desiredFilename,
                                                                  const QString& resolveLibPath) {
    // The program joins the name to the folder; a separator or a dot name would put the still,
    // and replace a file, elsewhere.
    if (!isPlainFileName(desiredFilename.toStdString()))
        return ResolveError::scriptError(QStringLiteral("Not a plain file name: ") +
                                         desiredFilename);
    // Resolve names exported stills only by a prefix; a fresh one per call finds this call's file
    // and never one an earlier, failed run left behind.
    const QString tempPrefix = QStringLiteral("VANTIS_TEMP_") +
                               QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
    const QString program = ProgramTemplate::named(QStringLiteral("export_drx"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("outputDir"), outputDir)
                                .set(QStringLiteral("desiredFilename"), desiredFilename)
                                .set(QStringLiteral("tempPrefix"), tempPrefix)
                                .render();
    const auto result = run(program, resolveLibPath);
    if (auto failure = failureOf(result))
        return *failure;
    return after(result.value(), QLatin1String("OK:"));
}

} // namespace zv
