#pragma once

#include <QString>
#include <QtGlobal>

namespace zv::test {

// The Python 3 the tests run programs with: $ZV_TEST_PYTHON when set, so that the whole suite can
// run against another interpreter (the oldest the programs support, say), else the build's.
inline QString testPython() {
    const QString chosen = qEnvironmentVariable("ZV_TEST_PYTHON");
    return chosen.isEmpty() ? QStringLiteral(ZV_BUILD_TEST_PYTHON) : chosen;
}

} // namespace zv::test
