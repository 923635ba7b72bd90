#pragma once
#include "CompileHelper.h"
#include "swf/FlashMovie.h"
#include "swf/FlashSprite.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// A source whose lines "// file: NAME" start class files of a class folder; the lines before the
// first of them are the frame script.
struct TClassSources {
    std::string Frame;
    std::vector<std::pair<std::string, std::string>> Files;

    explicit TClassSources(const std::string& src) {
        std::istringstream in(src);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("// file: ", 0) == 0) Files.emplace_back(line.substr(9), "");
            else (Files.empty() ? Frame : Files.back().second) += line + "\n";
        }
    }
};

// A class folder in the temporary directory, removed afterwards.
class TClassFolder {
public:
    explicit TClassFolder(const std::vector<std::pair<std::string, std::string>>& files) {
        Path = std::filesystem::temp_directory_path() /
            ("asc-classes-" + std::to_string(::getpid()) + "-" + std::to_string(Counter++));
        std::filesystem::create_directories(Path);
        for (const auto& [name, text] : files) {
            std::filesystem::create_directories((Path / name).parent_path());
            std::ofstream(Path / name, std::ios::binary) << text;
        }
    }
    ~TClassFolder() { std::filesystem::remove_all(Path); }
    std::string Dir() const { return Path.string(); }
    std::filesystem::path Path;
    static inline int Counter = 0;
};

// The init actions of every class sprite ("init"), then the frame script ("frame"), or the error.
inline std::string ListMovieScripts(TFlashMovie& movie, TFlashActionScript& frame) {
    std::string out;
    for (TFlashSprite* sprite : movie.SpriteList())
        if (sprite->HasInitActions()) out += "init:\n" + ListCompiled(sprite->InitActions().Actions());
    return out + "frame:\n" + ListCompiled(frame.Actions());
}

inline std::string CompileWithClasses(const std::string& src) {
    TClassSources sources(src);
    TClassFolder folder(sources.Files);
    TFlashMovie movie(0, 0, 550, 400, 12, true);
    movie.SetVersion(8);
    TCompileContext ctx(&movie);
    TFlashActionScript frame(&movie);
    try {
        ctx.AddClassPath(folder.Dir());
        TMemoryStream source(std::vector<uint8_t>(sources.Frame.begin(), sources.Frame.end()));
        ctx.CompileScript(source, frame);
    } catch (const ETovarelError& e) {
        std::string text = e.what();
        for (size_t p = text.find(folder.Dir()); p != std::string::npos; p = text.find(folder.Dir()))
            text.replace(p, folder.Dir().size(), "<classes>");
        return "error: " + text;
    }
    return ListMovieScripts(movie, frame);
}

// Frame scripts without class files compile without a movie.
inline std::string CompileGolden(const std::string& src) {
    return src.find("// file: ") == std::string::npos ? CompileListing(src) : CompileWithClasses(src);
}
