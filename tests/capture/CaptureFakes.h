#pragma once

#include "app/capture/CaptureAlerts.h"
#include "app/platform/Notifier.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

// Stand-ins for the user: alerts answered from a script, notifications recorded.
namespace zv::test {

class ScriptedCaptureAlerts : public CaptureAlerts {
public:
    // The answers to the next questions, in order. A question without a scripted answer fails the
    // test and is cancelled.
    void answerOverwrite(bool overwrite) { m_overwriteAnswers.push_back(overwrite); }
    void answerPreflight(PreflightAnswer answer) { m_preflightAnswers.push_back(answer); }
    // Runs inside the next alert, before it is answered (while the capture waits on the user).
    void whileAsking(std::function<void()> action) { m_whileAsking = std::move(action); }

    bool showOverwriteConfirmation(const QString& filename) override {
        overwriteQuestions.append(filename);
        runWhileAsking();
        if (m_overwriteAnswers.empty()) {
            ADD_FAILURE() << "unexpected overwrite question for " << filename.toStdString();
            return false;
        }
        const bool answer = m_overwriteAnswers.front();
        m_overwriteAnswers.pop_front();
        return answer;
    }

    PreflightAnswer showPreflightWarning(const QList<PreflightWarning>& warnings) override {
        preflightWarnings.append(warnings);
        runWhileAsking();
        if (m_preflightAnswers.empty()) {
            ADD_FAILURE() << "unexpected preflight alert";
            return {};
        }
        const PreflightAnswer answer = m_preflightAnswers.front();
        m_preflightAnswers.pop_front();
        return answer;
    }

    void showCleanupFailure(const QString& description) override {
        cleanupFailures.append(description);
        if (onCleanupFailure)
            onCleanupFailure();
    }

    QList<QString> overwriteQuestions;
    QList<QString> cleanupFailures;
    // Runs while a clean-up failure is told.
    std::function<void()> onCleanupFailure;
    // One entry per preflight alert shown.
    QList<QList<PreflightWarning>> preflightWarnings;

private:
    void runWhileAsking() {
        if (auto action = std::exchange(m_whileAsking, nullptr))
            action();
    }

    std::deque<bool> m_overwriteAnswers;
    std::deque<PreflightAnswer> m_preflightAnswers;
    std::function<void()> m_whileAsking;
};

struct Notification {
    QString title;
    QString body;

    bool operator==(const Notification&) const = default;
    friend void PrintTo(const Notification& n, std::ostream* os) {
        *os << '{' << n.title.toStdString() << ": " << n.body.toStdString() << '}';
    }
};

class RecordingNotifier : public Notifier {
public:
    void notify(const QString& title, const QString& body) override { shown.append({title, body}); }

    QList<Notification> shown;
};

} // namespace zv::test
