#pragma once

#include <QByteArray>
#include <QString>

// A stand-in for a Python interpreter: a small shell script that tells the version probe from
// the connection probe by the program it reads, and answers each as the test set it up.
namespace zv {

class FakePython {
public:
    enum class Probe { version, connection };

    // Creates the script `python3` in `folder` (created when missing).
    explicit FakePython(const QString& folder);

    QString path() const { return folder_ + QStringLiteral("/python3"); }

    // What the probe writes on standard output and error, and its exit status.
    void answer(Probe probe, const QByteArray& output, int exitCode = 0,
                const QByteArray& standardError = {});
    // The line the probe says on its answer channel, as the programs' say() does.
    void say(Probe probe, const QString& line);
    void hang(Probe probe);
    void crash(Probe probe);
    // Deletes the interpreter after answering the version probe, so the next start fails.
    void vanishAfterVersionProbe();

    bool connectionProbeStarted() const;
    // The program text the connection probe was given.
    QString connectionProgram() const;

private:
    void touch(const QString& name, const QByteArray& bytes = {}) const;
    QString folder_;
};

} // namespace zv
