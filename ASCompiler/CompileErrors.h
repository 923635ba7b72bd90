#pragma once
#include "base/core/Errors.h"

#include <string>

// Raised for a script the compiler cannot compile; the text is what the user sees.
class EActionCompileError : public ETovarelError {
public:
    explicit EActionCompileError(const std::string& msg) : ETovarelError(msg) {}
};

// A compiler vector indexed outside its elements.
class EVectorRangeError : public ETovarelError {
public:
    EVectorRangeError(const std::string& vectorName, int index)
        : ETovarelError(vectorName + ": bounds check error. Incorrect index = " + std::to_string(index)),
          Index(index) {}
    int Index;
};

// A broken invariant of the compiler itself, named by unit and line.
[[noreturn]] void CompilerAssert(const char* unit, int line);
#define AS_ASSERT(unit, cond)                        \
    do {                                             \
        if (!(cond)) CompilerAssert(unit, __LINE__); \
    } while (0)
