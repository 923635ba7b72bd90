// asc [-I DIR]... [--classpath DIR]... [--version N] [-o OUT.swf] [--clip NAME=FILE.as]... [--disasm] FILE.as
#include "ASCompiler/ActionCompiler.h"
#include "swf/FlashMovie.h"
#include "swf/FlashPlaceObject.h"
#include "swf/FlashSprite.h"
#include "swf/SWFStream.h"
#include "swf/ActionListing.h"
#include "swf/SWFReader.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::cerr << "usage: asc [-I DIR]... [--classpath DIR]... [--version N] [-o OUT.swf] [--clip NAME=FILE.as]... [--disasm] FILE.as\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> includes, classPaths, clips;
    std::string input, output;
    int version = 8;
    bool disasm = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "-I" || a == "--classpath" || a == "--version" || a == "-o" || a == "--clip") {
            const char* v = value();
            if (!v) return Usage();
            if (a == "-I") includes.push_back(v);
            else if (a == "--clip") {
                std::string c = v;
                if (c.find('=') == std::string::npos || c.find('=') == 0) return Usage();
                clips.push_back(c);
            }
            else if (a == "--classpath") classPaths.push_back(v);
            else if (a == "-o") output = v;
            else {
                try {
                    version = std::stoi(v);
                } catch (const std::exception&) {
                    return Usage();
                }
                if (version < 1 || version > 255) return Usage();
            }
        } else if (a.rfind("-I", 0) == 0 && a.size() > 2) {
            includes.push_back(a.substr(2));
        } else if (a == "--disasm") {
            disasm = true;
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else if (input.empty()) {
            input = a;
        } else {
            return Usage();
        }
    }
    if (input.empty()) return Usage();
    if (output.empty()) {
        output = input;
        size_t dot = output.find_last_of('.');
        size_t slash = output.find_last_of('/');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) output.erase(dot);
        output += ".swf";
    }
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "asc: cannot read " << input << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    UseActionCompiler();
    TFlashMovie movie(0, 0, 550, 400, 12, true);
    movie.SetVersion(static_cast<uint8_t>(version));
    movie.SetCompressed(true);
    try {
        // The version is set first: it picks the class folders' FP7/FP8/FP9 sub-folders.
        for (const auto& dir : includes) movie.CompileContext().AddIncludePath(dir);
        for (const auto& dir : classPaths) movie.CompileContext().AddClassPath(dir);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    // Each clip: an empty sprite placed under its name, its onClipEvent handlers on the placement.
    uint16_t depth = 1;
    for (const std::string& c : clips) {
        std::string name = c.substr(0, c.find('=')), file = c.substr(c.find('=') + 1);
        std::ifstream clipIn(file, std::ios::binary);
        if (!clipIn) {
            std::cerr << "asc: cannot read " << file << "\n";
            return 1;
        }
        std::stringstream clipText;
        clipText << clipIn.rdbuf();
        std::string body = clipText.str();
        TFlashPlaceObject* placed = movie.PlaceObject(movie.AddSprite(), depth++);
        placed->SetName(name);
        try {
            TMemoryStream source(std::vector<uint8_t>(body.begin(), body.end()));
            movie.CompileContext().CompileClipScript(source, *placed);
        } catch (const std::exception& e) {
            std::cerr << file << ": " << e.what() << "\n";
            return 1;
        }
    }
    if (!movie.FrameActions().CompileText(text.str())) {
        std::cerr << input << ": " << movie.MessageText() << "\n";
        return 1;
    }
    movie.ShowFrame();
    try {
        movie.MakeStream();
        movie.SaveToFile(output);
        if (disasm) {
            // Listed from the written movie, as swfdump --actions lists it.
            TSWFReader reader;
            reader.LoadFromFile(output);
            for (auto& tag : reader.Tags)
                if (auto* actions = dynamic_cast<TSWFDoAction*>(tag.get()))
                    for (const std::string& line : ListActions(actions->Actions()))
                        std::cout << line << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "asc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
