#pragma once
#include "ASCompiler/CompileContext.h"
#include "ASCompiler/CompileErrors.h"
#include "swf/ActionListing.h"
#include "swf/BitsEngine.h"
#include "swf/FlashActionScript.h"

#include <string>

// A list as a player reads it: written out and read back with label markers, one action a line,
// constant references followed by their pool text.
inline std::string ListCompiled(TSWFActionList& compiled) {
    TMemoryStream bytes;
    TBitsEngine writer(&bytes);
    compiled.WriteActions(writer);
    bytes.SetPosition(0);
    TBitsEngine reader(&bytes);
    TSWFActionList list;
    ReadActionList(reader, list, bytes.Size());
    std::vector<std::string> pool;
    std::string out;
    std::vector<std::string> lines = ListActions(list);
    for (size_t i = 0; i < list.Count(); ++i) {
        if (auto* cp = dynamic_cast<TSWFActionConstantPool*>(list[i]))
            pool = cp->ConstantPool;
        std::string line = lines.at(i);
        for (size_t p = line.find("constant "); p != std::string::npos; p = line.find("constant ", p + 1)) {
            size_t end = line.find_first_not_of("0123456789", p + 9);
            if (end == std::string::npos) end = line.size();
            size_t index = std::stoul(line.substr(p + 9, end - p - 9));
            if (index < pool.size())
                line.insert(end, " '" + pool[index] + "'");
        }
        out += line + "\n";
    }
    return out;
}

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
    return ListCompiled(script.Actions());
}
