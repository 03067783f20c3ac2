/* A shared library named like the scripting library that Python cannot import: it defines no
 * module entry point, so loading it fails with an ImportError naming fusionscript, as loading the
 * real library does when the interpreter's architecture does not match. */

int zvBrokenFusionScriptMarker(void);

int zvBrokenFusionScriptMarker(void) {
    return 0;
}
