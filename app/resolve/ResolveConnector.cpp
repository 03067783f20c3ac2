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
    QString firstProblem;
    for (const QString& candidate : m_paths.pythonCandidates) {
        const QFileInfo file(candidate);
        // A candidate that is not there is the usual case, not a problem worth telling.
        if (!file.exists())
            continue;
        std::optional<QString> problem;
        {
            std::lock_guard lock(m_pythonPathMutex);
            const auto known = m_probed.find(candidate);
            if (known != m_probed.end() && known->second.modified == file.lastModified() &&
                known->second.size == file.size())
                problem = known->second.problem;
        }
        if (!problem) {
            problem = interpreterProblem(candidate, m_limits.probeTimeout);
            std::lock_guard lock(m_pythonPathMutex);
            m_probed[candidate] = ProbedInterpreter{file.lastModified(), file.size(), *problem};
        }
        if (problem->isEmpty()) {
            std::lock_guard lock(m_pythonPathMutex);
            m_pythonPath = candidate;
            m_searchProblem.clear();
            return;
        }
        if (firstProblem.isEmpty())
            firstProblem = candidate + QStringLiteral(": ") + *problem;
    }
    std::lock_guard lock(m_pythonPathMutex);
    m_searchProblem = firstProblem;
}

ResolveResult<QString> ResolveConnector::runPythonScript(const QString& program,
                                                         const QString& resolveLibPath,
                                                         std::chrono::milliseconds timeout) const {
    const std::optional<QString> python = pythonPath();
    if (!python) {
        std::lock_guard lock(m_pythonPathMutex);
        return ResolveError::pythonNotFound(m_searchProblem);
    }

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
