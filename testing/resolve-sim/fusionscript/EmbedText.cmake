# Turns a text file into a C header holding it as one string: a char array of its bytes plus a
# terminating zero, so no quoting rule of C can break on the text.
# Usage: cmake -DINPUT=<file> -DOUTPUT=<header> -DNAME=<identifier> -P EmbedText.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}"
    "/* Generated from ${INPUT}; do not edit. */\n"
    "static const char ${NAME}[] = {${bytes}0x00};\n")
