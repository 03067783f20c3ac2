# The body of the stand-in's scripting library. The extension module runs this text as its own
# code when Python loads it, so the library behaves like the colour application's: scriptapp()
# hands back objects whose methods are answered by the running stand-in over the Unix socket
# beside the library file. With no stand-in running, scriptapp() answers None, as the real library
# does when the application is closed.

import json as _json
import os as _os
import socket as _socket

_SOCKET_NAME = "zv-resolve-sim.sock"


class _Connection:
    def __init__(self, path):
        self._socket = _socket.socket(_socket.AF_UNIX, _socket.SOCK_STREAM)
        try:
            self._socket.connect(path)
        except OSError:
            self._socket.close()
            raise
        self._stream = self._socket.makefile("rwb")
        self.objects = {}

    def request(self, message):
        try:
            self._stream.write(_json.dumps(message).encode("utf-8") + b"\n")
            self._stream.flush()
            line = self._stream.readline()
        except OSError as error:
            raise RuntimeError("the Resolve stand-in went away: %s" % error) from None
        if not line:
            raise RuntimeError("the Resolve stand-in went away")
        answer = _json.loads(line)
        if "error" in answer:
            kind = {"TypeError": TypeError, "AttributeError": AttributeError}.get(
                answer["error"]["type"], RuntimeError)
            raise kind(answer["error"]["message"])
        return self._decode(answer["result"])

    def _decode(self, value):
        if isinstance(value, list):
            return [self._decode(item) for item in value]
        if isinstance(value, dict):
            if "$ref" in value:
                return self._object(value)
            return {key: self._decode(item) for key, item in value.items()}
        return value

    # The same object always comes back as the same Python object, so that programs may compare
    # what they fetched with "==" or "is".
    def _object(self, ref):
        handle = ref["$ref"]
        known = self.objects.get(handle)
        if known is None:
            known = _ResolveObject(self, handle, ref["$type"], ref["$methods"])
            self.objects[handle] = known
        else:
            object.__setattr__(known, "_methods", frozenset(ref["$methods"]))
        return known


def _encode(value):
    if isinstance(value, _ResolveObject):
        return {"$ref": object.__getattribute__(value, "_handle")}
    if isinstance(value, (list, tuple)):
        return [_encode(item) for item in value]
    if isinstance(value, dict):
        return {str(key): _encode(item) for key, item in value.items()}
    if value is None or isinstance(value, (bool, int, float, str)):
        return value
    raise TypeError("cannot pass a %s to Resolve" % type(value).__name__)


class _ResolveObject:
    __slots__ = ("_connection", "_handle", "_type", "_methods")

    def __init__(self, connection, handle, type_name, methods):
        object.__setattr__(self, "_connection", connection)
        object.__setattr__(self, "_handle", handle)
        object.__setattr__(self, "_type", type_name)
        object.__setattr__(self, "_methods", frozenset(methods))

    def __getattr__(self, name):
        if name not in object.__getattribute__(self, "_methods"):
            raise AttributeError("'%s' object has no attribute '%s'"
                                 % (object.__getattribute__(self, "_type"), name))
        connection = object.__getattribute__(self, "_connection")
        handle = object.__getattribute__(self, "_handle")

        def method(*args):
            return connection.request(
                {"op": "call", "ref": handle, "method": name, "args": _encode(list(args))})

        method.__name__ = name
        return method

    def __setattr__(self, name, value):
        raise AttributeError("Resolve objects take no attributes")

    def __eq__(self, other):
        return (isinstance(other, _ResolveObject)
                and object.__getattribute__(other, "_handle")
                == object.__getattribute__(self, "_handle"))

    def __hash__(self):
        return hash(object.__getattribute__(self, "_handle"))

    def __repr__(self):
        return "<%s %d>" % (object.__getattribute__(self, "_type"),
                            object.__getattribute__(self, "_handle"))


def scriptapp(name, *unused):
    """The application object, or None when no stand-in is running beside this library."""
    path = _os.path.join(_os.path.dirname(_os.path.abspath(__file__)), _SOCKET_NAME)
    try:
        connection = _Connection(path)
    except OSError:
        return None
    try:
        application = connection.request({"op": "scriptapp", "name": str(name)})
    except RuntimeError:
        return None
    return application
