#pragma once
#include "ASCompiler/CompileContext.h"
#include "ASCompiler/CompileErrors.h"
#include "swf/ActionListing.h"
#include "swf/BitsEngine.h"
#include "swf/ButtonTags.h"
#include "swf/FlashActionScript.h"
#include "swf/FlashButton.h"

#include <cstdio>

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
        if (auto* cp = dynamic_cast<TSWFActionConstantPool*>(list[i])) pool = cp->ConstantPool;
        std::string line = lines.at(i);
        for (size_t p = line.find("constant "); p != std::string::npos; p = line.find("constant ", p + 1)) {
            size_t end = line.find_first_not_of("0123456789", p + 9);
            if (end == std::string::npos) end = line.size();
            size_t index = std::stoul(line.substr(p + 9, end - p - 9));
            if (index < pool.size()) line.insert(end, " '" + pool[index] + "'");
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

// Compiles on() handlers into a button (no movie) and lists each condition record: its two condition
// bytes as the DefineButton2 tag carries them, then its actions; or the error text.
inline std::string CompileButtonListing(const std::string& src) {
    TCompileContext ctx(nullptr);
    TFlashButton button(nullptr);
    TMemoryStream source(std::vector<uint8_t>(src.begin(), src.end()));
    try {
        ctx.CompileButtonScript(source, button);
    } catch (const ETovarelError& e) {
        return std::string("error: ") + e.what();
    }
    auto& tag = dynamic_cast<TSWFDefineButton2&>(button.ButtonTag());
    TMemoryStream body;
    TBitsEngine writer(&body);
    tag.WriteTagBody(writer);
    const std::vector<uint8_t>& b = body.Bytes();
    auto word = [&](size_t at) { return size_t(b.at(at) | (b.at(at + 1) << 8)); };
    std::string out;
    size_t at = word(3) ? 3 + word(3) : b.size();
    for (auto& cond : tag.CondActions) {
        char head[40];
        std::snprintf(head, sizeof head, "conditions %02X %02X\n", b.at(at + 2), b.at(at + 3));
        out += head + ListCompiled(*cond);
        at += word(at);
    }
    return out;
}
