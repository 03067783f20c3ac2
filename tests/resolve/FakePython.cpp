#include "tests/resolve/FakePython.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace zv {

namespace {

// Gives the file-name prefix for each probe, matching the `kind` values the script chooses; any
// value other than version maps to "connection".
const char* probeName(FakePython::Probe probe) {
    return probe == FakePython::Probe::version ? "version" : "connection";
}

// Everything the script does is steered by marker files beside it.
const char* const script = R"SH(#!/bin/sh
dir=$(dirname "$0")
program=$(cat)
case "$program" in
    *platform.machine*) kind=version ;;
    *) kind=connection; printf '%s' "$program" > "$dir/connection.program" ;;
esac
[ -f "$dir/$kind.hang" ] && exec sleep 30
[ -f "$dir/$kind.crash" ] && kill -SEGV $$
eval channel=\${$#}
[ -f "$dir/$kind.said" ] && cat "$dir/$kind.said" > "/dev/fd/$channel"
[ -f "$dir/$kind.out" ] && cat "$dir/$kind.out"
[ -f "$dir/$kind.err" ] && cat "$dir/$kind.err" >&2
[ "$kind" = version ] && [ -f "$dir/vanish" ] && rm -f "$0"
exit $(cat "$dir/$kind.code" 2>/dev/null || echo 0)
)SH";

} // namespace

FakePython::FakePython(const QString& folder) : folder_(folder) {
    QDir().mkpath(folder_);
    touch(QStringLiteral("python3"), script);
    // Owner-only read, write and execute, so the script can be run directly as the interpreter.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The output and status files are always rewritten, even when empty. A standard-error file left by
// an earlier call stays, because it is only written when `standardError` is non-empty.
void FakePython::answer(Probe probe, const QByteArray& output, int exitCode,
                        const QByteArray& standardError) {
    const QString kind = QString::fromLatin1(probeName(probe));
    touch(kind + QStringLiteral(".out"), output);
    touch(kind + QStringLiteral(".code"), QByteArray::number(exitCode));
    if (!standardError.isEmpty())
        touch(kind + QStringLiteral(".err"), standardError);
}

void FakePython::say(Probe probe, const QString& line) {
    // Writes a compact JSON array such as ["said","x"] plus a newline. The script copies it to the
    // descriptor number given as its last argument.
    touch(QString::fromLatin1(probeName(probe)) + QStringLiteral(".said"),
          QJsonDocument(QJsonArray{QStringLiteral("said"), line}).toJson(QJsonDocument::Compact) +
              '\n');
}

void FakePython::hang(Probe probe) {
    touch(QString::fromLatin1(probeName(probe)) + QStringLiteral(".hang"));
}

void FakePython::crash(Probe probe) {
    touch(QString::fromLatin1(probeName(probe)) + QStringLiteral(".crash"));
}

// The script removes itself after the version probe's output, before it exits.
void FakePython::vanishAfterVersionProbe() {
    touch(QStringLiteral("vanish"));
}

bool FakePython::connectionProbeStarted() const {
    return QFile::exists(folder_ + QStringLiteral("/connection.program"));
}

QString FakePython::connectionProgram() const {
    QFile file(folder_ + QStringLiteral("/connection.program"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Truncates any earlier marker. If the file cannot be opened, nothing is written and no error is
// reported.
void FakePython::touch(const QString& name, const QByteArray& bytes) const {
    QFile file(folder_ + QLatin1Char('/') + name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace zv
