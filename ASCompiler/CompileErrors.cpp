/*
 * Turns a failed AS_ASSERT into an ETovarelError naming unit and line.
 */
#include "ASCompiler/CompileErrors.h"

[[noreturn]] void CompilerAssert(const char* unit, int line) {
    throw ETovarelError(std::string("Assertion failed (") + unit + ", line " + std::to_string(line) + ")");
}
