#pragma once

#include <QByteArray>
#include <QList>

// The Python source of a proxy that stands between a program and the colour application's
// scripting library, for stand-ins that misbehave on chosen calls. It defines `_zv_wrap(value)`,
// which puts every library object in `value` (inside dicts, lists and tuples too) behind the
// proxy, and `_zv_unwrap(value)`, which takes them out again; nothing else reaches the namespace
// it runs in, so it may go into a program's own.
//
// Each call through the proxy runs `before` with `name` (the method's name), `args` (its
// arguments, unwrapped) and `method` (the library's own) in scope; it may `return` an answer
// instead of making the call. Then the call is made and `after` runs with its `answer` too; it may
// `return` as well, else the answer goes back wrapped. Both are written from the first column;
// os, signal and sys are imported for them.
namespace zv::test {

namespace detail {

// `code` with every line moved right by `columns`.
inline QByteArray indented(const QByteArray& code, int columns) {
    QByteArray moved;
    for (const QByteArray& line : code.split('\n')) {
        if (!line.trimmed().isEmpty())
            moved += QByteArray(columns, ' ') + line;
        moved += '\n';
    }
    return moved;
}

} // namespace detail

inline QByteArray interceptingProxy(const QByteArray& before, const QByteArray& after) {
    return "def _zv_intercepting():\n"
           "    import os, signal, sys\n"
           "    def wrap(value):\n"
           "        if isinstance(value, dict):\n"
           "            return {key: wrap(item) for key, item in value.items()}\n"
           "        if isinstance(value, list):\n"
           "            return [wrap(item) for item in value]\n"
           "        if isinstance(value, tuple):\n"
           "            return tuple(wrap(item) for item in value)\n"
           "        if value is None or isinstance(value, (bool, int, float, str, bytes)):\n"
           "            return value\n"
           "        return Intercepted(value)\n"
           "    def unwrap(value):\n"
           "        if isinstance(value, Intercepted):\n"
           "            return value._zv_target\n"
           "        if isinstance(value, dict):\n"
           "            return {key: unwrap(item) for key, item in value.items()}\n"
           "        if isinstance(value, list):\n"
           "            return [unwrap(item) for item in value]\n"
           "        if isinstance(value, tuple):\n"
           "            return tuple(unwrap(item) for item in value)\n"
           "        return value\n"
           "    class Intercepted:\n"
           "        def __init__(self, target):\n"
           "            self._zv_target = target\n"
           "        def __getattr__(self, name):\n"
           "            method = getattr(self._zv_target, name)\n"
           "            def call(*args):\n"
           "                args = unwrap(args)\n" +
           detail::indented(before, 16) + "                answer = method(*args)\n" +
           detail::indented(after, 16) +
           "                return wrap(answer)\n"
           "            return call\n"
           "    return wrap, unwrap\n"
           "_zv_wrap, _zv_unwrap = _zv_intercepting()\n";
}

} // namespace zv::test
