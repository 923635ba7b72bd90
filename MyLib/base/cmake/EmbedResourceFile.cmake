# Writes OUT: the bytes of IN as an array registered under NAME.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" body "${body}")
file(WRITE ${OUT} "// Generated from ${IN}\n#include \"base/core/Resources.h\"\nnamespace {\nconst uint8_t ${IDENT}_data[] = {\n${body}0};\nconst TResourceRegistrar ${IDENT}_reg(\"${NAME}\", ${IDENT}_data, ${size});\n}\n")
