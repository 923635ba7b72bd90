#pragma once
#include "tools/asc/ActionListing.h"
#include "ASCompiler/CompileContext.h"
#include "ASCompiler/CompileErrors.h"
#include "swf/FlashActionScript.h"

#include <string>

// Compiles a frame script without a movie (version 8) and answers its listing, or the error text.
inline std::string CompileListing(const std::string& src, TCompileContext* shared = nullptr) {
    TCompileContext own(nullptr);
    TCompileContext& ctx = shared ? *shared : own;
    TFlashActionScript script(nullptr);
    TMemoryStream source(std::vector<uint8_t>(src.begin(), src.end()));
    try {
        ctx.CompileScript(source, script);
    } catch (const ETovarelError& e) {
        return std::string("error: ") + e.what();
    }
    return ListActions(script.Actions());
}
