#pragma once

#include "app/resolve/PythonStringLiteral.h"
#include "testing/resolve-sim/ResolveSimHarness.h"
#include "tests/resolve/InterceptingProxy.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// An interpreter for the bridge's programs under which the colour application's scripting library
// misbehaves on one call: a program dies, hangs or raises right after a call took effect, or the
// call is refused. The programs load the library by its path, so it is wrapped as it loads.
namespace zv::test {

// Writes the interpreter into `folder` and returns its path. Every call of `method` whose arguments
// (the tuple `args`) meet the Python condition `when`, such as "args == (1, True)", is handed to
// `misbehave`, the body of a Python function of `real` (makes the call, returns its answer) and
// `args` whose return value is the answer; os, signal, sys and time are imported for it. With
// `once`, only the first such call of any program run by it is handed over. `onLoad` runs each
// time a program loads the library (written from the first column, with the same imports).
inline QString writeMisbehavingPython(const QString& folder, const char* method, const char* when,
                                      const QByteArray& misbehave, bool once = false,
                                      const QByteArray& onLoad = {}) {
    const QString marker = once ? folder + QStringLiteral("/misbehaved") : QString();
    const QByteArray prelude =
        "import importlib.util as _zv_util, os, signal, sys, time\n"
        "def _zv_misbehave(real, args):\n" +
        misbehave +
        "\n"
        "def _zv_due():\n"
        "    marker = " +
        pythonStringLiteral(marker).toUtf8() +
        "\n"
        "    if not marker:\n"
        "        return True\n"
        "    try:\n"
        "        os.close(os.open(marker, os.O_CREAT | os.O_EXCL | os.O_WRONLY))\n"
        "        return True\n"
        "    except OSError:\n"
        "        return False\n" +
        interceptingProxy(
            "if name == " + pythonStringLiteral(QString::fromLatin1(method)).toUtf8() + " and (" +
                when +
                ") and _zv_due():\n"
                "    return _zv_wrap(_zv_misbehave(lambda: method(*args), args))\n",
            "") +
        "_zv_spec = _zv_util.spec_from_file_location\n"
        "def _zv_spec_from_file_location(name, *rest, **named):\n"
        "    spec = _zv_spec(name, *rest, **named)\n"
        "    if name == 'fusionscript' and spec is not None:\n"
        "        load = spec.loader.exec_module\n"
        "        def exec_module(module):\n" +
        detail::indented(onLoad, 12) +
        "            load(module)\n"
        "            app = module.scriptapp\n"
        "            module.scriptapp = lambda which: _zv_wrap(app(which))\n"
        "        spec.loader.exec_module = exec_module\n"
        "    return spec\n"
        "_zv_util.spec_from_file_location = _zv_spec_from_file_location\n";
    const QString real = sim::ResolveSimHarness::pythonPath();
    const QString path = folder + QStringLiteral("/python-misbehaving");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The programs come on standard input after a short "-c" text; the wrapping goes before it.
    file.write("#!" + QFile::encodeName(real) +
               "\nimport os, sys\nreal = " + pythonStringLiteral(real).toUtf8() +
               "\nprelude = " + pythonStringLiteral(QString::fromUtf8(prelude)).toUtf8() +
               "\nargs = sys.argv[1:]\n"
               "if '-c' in args:\n"
               "    at = args.index('-c') + 1\n"
               "    args[at] = prelude + args[at]\n"
               "os.execv(real, [real] + args)\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace zv::test
