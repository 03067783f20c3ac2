#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QVersionNumber>
#include <QtGlobal>
#include <optional>

namespace zv::test {

// The Python 3 the tests run programs with: $ZV_TEST_PYTHON when set, so that the whole suite can
// run against another interpreter (the oldest the programs support, say), else the build's.
inline QString testPython() {
    const QString chosen = qEnvironmentVariable("ZV_TEST_PYTHON");
    return chosen.isEmpty() ? QStringLiteral(ZV_BUILD_TEST_PYTHON) : chosen;
}

// The oldest Python the programs are written for (3.6 or later) among the interpreters pyenv
// keeps ($PYENV_ROOT, else ~/.pyenv); none when there is no such one.
inline std::optional<QString> oldestInstalledPython() {
    const QString root = qEnvironmentVariable("PYENV_ROOT", QDir::homePath() + "/.pyenv");
    std::optional<std::pair<QVersionNumber, QString>> oldest;
    for (const QString& name :
         QDir(root + "/versions").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        qsizetype suffix = 0;
        const QVersionNumber version = QVersionNumber::fromString(name, &suffix);
        const QString python = root + "/versions/" + name + "/bin/python3";
        if (suffix != name.size() || version.majorVersion() != 3 || version.minorVersion() < 6 ||
            !QFileInfo(python).isExecutable())
            continue;
        if (!oldest || version < oldest->first)
            oldest.emplace(version, python);
    }
    if (!oldest)
        return std::nullopt;
    return oldest->second;
}

// The tests' Python and the oldest one installed beside it, for what rests on each interpreter's
// own handling of its command line, locale and environment.
inline QStringList testPythons() {
    QStringList pythons{testPython()};
    if (const std::optional<QString> oldest = oldestInstalledPython();
        oldest && !pythons.contains(*oldest))
        pythons.append(*oldest);
    return pythons;
}

} // namespace zv::test
