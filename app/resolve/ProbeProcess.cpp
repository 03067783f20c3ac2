#include "app/resolve/ProbeProcess.h"

#include "app/resolve/AnswerChannel.h"
#include "app/resolve/PythonProcess.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

namespace zv {

namespace {
// How long a probe that was asked to terminate may take before it is killed.
constexpr std::chrono::seconds terminateGrace{2};
} // namespace

void runProbe(QObject* owner, const ProbeRequest& request,
              std::function<void(const ProbeOutcome&)> done) {
    // Read as the probe answers, so that an answer larger than a pipe holds never blocks it.
    auto channel = std::make_shared<AnswerChannel>();
    if (!channel->isOpen()) {
        QTimer::singleShot(0, owner, [done = std::move(done)] { done(ProbeOutcome{}); });
        return;
    }
    auto* process = new QProcess(owner);
    if (!request.collectStandardError)
        process->setStandardErrorFile(QProcess::nullDevice());
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);

    // Whichever of finished, start failure and time-out comes first reports; the rest only tidy.
    auto report = std::make_shared<std::function<void(const ProbeOutcome&)>>(std::move(done));
    auto reportOnce = [report](const ProbeOutcome& outcome) {
        if (!*report)
            return;
        auto callback = std::move(*report);
        *report = nullptr;
        callback(outcome);
    };

    // The owner is the context of every connection: Qt cuts them before it deletes the child, so a
    // dying owner is never called back.
    QObject::connect(
        process, &QProcess::finished, owner,
        [process, limit, channel, reportOnce](int exitCode, QProcess::ExitStatus status) {
            limit->stop();
            ProbeOutcome outcome;
            outcome.end = status == QProcess::CrashExit ? ProbeOutcome::End::crashed
                                                        : ProbeOutcome::End::finished;
            outcome.exitCode = exitCode;
            outcome.standardOutput = process->readAllStandardOutput();
            outcome.standardError = process->readAllStandardError();
            channel->readAvailable();
            outcome.answers = ProgramAnswers(channel->received());
            process->deleteLater();
            reportOnce(outcome);
        });
    QObject::connect(process, &QProcess::errorOccurred, owner,
                     [process, limit, reportOnce](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         limit->stop();
                         process->deleteLater();
                         reportOnce(ProbeOutcome{});
                     });
    QObject::connect(limit, &QTimer::timeout, owner, [process, reportOnce] {
        process->terminate();
        QTimer::singleShot(terminateGrace, process, [process] { process->kill(); });
        ProbeOutcome outcome;
        outcome.end = ProbeOutcome::End::timedOut;
        reportOnce(outcome);
    });

    limit->start(request.limit);
    startPythonProgram(*process, request.interpreter, request.program,
                       QProcessEnvironment::systemEnvironment(), channel.get());
    auto* reader = new QSocketNotifier(channel->readDescriptor(), QSocketNotifier::Read, process);
    QObject::connect(reader, &QSocketNotifier::activated, process, [channel, reader] {
        channel->readAvailable();
        // At its end the pipe stays readable; nothing more will come.
        if (channel->atEnd())
            reader->setEnabled(false);
    });
}

} // namespace zv
