/* The stand-in's scripting library: a real CPython extension module, because the generated
 * programs load the library by file path, which only works for an extension module. It runs the
 * client code (fusionscript_client.py, compiled in as text) as the module's own body. Built for
 * the stable ABI, so one file serves every Python 3 from 3.8 on. */

#include "FusionScriptClientSource.h"

#define PY_SSIZE_T_CLEAN
#include <Python.h>

static struct PyModuleDef fusionscriptModule = {
    PyModuleDef_HEAD_INIT,
    "fusionscript",
    "Stand-in for the colour application's scripting library (zv-resolve-sim).",
    -1,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL};

PyMODINIT_FUNC PyInit_fusionscript(void) {
    PyObject* module = PyModule_Create(&fusionscriptModule);
    if (module == NULL)
        return NULL;
    PyObject* globals = PyModule_GetDict(module); /* borrowed */
    if (PyDict_GetItemString(globals, "__builtins__") == NULL &&
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins()) != 0) {
        Py_DECREF(module);
        return NULL;
    }
    PyObject* code =
        Py_CompileString(kFusionScriptClientSource, "fusionscript_client.py", Py_file_input);
    if (code == NULL) {
        Py_DECREF(module);
        return NULL;
    }
    PyObject* result = PyEval_EvalCode(code, globals, globals);
    Py_DECREF(code);
    if (result == NULL) {
        Py_DECREF(module);
        return NULL;
    }
    Py_DECREF(result);
    return module;
}
