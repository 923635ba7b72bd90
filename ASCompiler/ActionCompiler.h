#pragma once
// The ActionScript compiler: include this to have movies compile their scripts with it.
#include "ASCompiler/CompileContext.h"
#include "ASCompiler/CompileErrors.h"

// Makes every movie that has no factory of its own create a TCompileContext.
void UseActionCompiler();
