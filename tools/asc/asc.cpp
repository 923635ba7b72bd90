// asc [-I DIR]... [--classpath DIR]... [--version N] [-o OUT.swf] [--clip NAME=FILE.as]... [--button NAME=FILE.as]...
//     [--symbol NAME]... [--sound NAME=FILE.mp3]... [--disasm] FILE.as
// Without --classpath the player's class declarations that the build packs for the gallery are
// the class folder. Buttons are 100 x 40 rectangles in a row from (10, 10), 110 pixels apart; a symbol is an exported
// sprite holding a 20 x 20 rectangle; a sound is an exported sound.
#include "ASCompiler/ActionCompiler.h"
#include "ASCompiler/CompileContext.h"
#include "ASCompiler/SourceFiles.h"
#include "base/core/ReadRegularFile.h"
#include "swf/ButtonTags.h"
#include "swf/FlashButton.h"
#include "swf/FlashSound.h"
#include "swf/FlashMovie.h"
#include "swf/FlashPlaceObject.h"
#include "swf/FlashSprite.h"
#include "swf/SWFStream.h"
#include "swf/ActionListing.h"
#include "swf/SWFReader.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Returns the exit code for a bad command line, so main can write `return Usage()`; a file that
// can't be read, compiled or saved ends with 1 instead.
int Usage() {
    std::cerr
        << "usage: asc [-I DIR]... [--classpath DIR]... [--version N] [-o OUT.swf] [--clip NAME=FILE.as]...\n"
           "           [--button NAME=FILE.as]... [--symbol NAME]... [--sound NAME=FILE.mp3]... [--disasm] FILE.as\n";
    return 2;
}

// Prints the reason for a failure itself, so callers only have to return 1. The limit goes to the
// reader and to the message alike, so both name the same size.
bool ReadText(const std::string& file, std::string& text) {
    TReadFileStatus status = ReadRegularFile(file, kMaxSourceSize, text);
    if (status != TReadFileStatus::Ok) {
        std::cerr << "asc: " << ReadFileStatusText(status, file, kMaxSourceSize) << "\n";
        return false;
    }
    return true;
}

// NAME=FILE with both parts present.
bool SplitPair(const std::string& pair, std::string& name, std::string& file) {
    // The first '=' splits the pair, so a file name may contain more of them: "a=b=c.as" gives the
    // name "a" and the file "b=c.as".
    size_t eq = pair.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == pair.size()) return false;
    name = pair.substr(0, eq);
    file = pair.substr(eq + 1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> includes, classPaths, clips, buttons, symbols, sounds;
    std::string input, output;
    int version = 8;
    bool disasm = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option by advancing i, so the loop doesn't see it again as
        // an option or input file. At the end of the list it leaves i alone and returns null.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "-I" || a == "--classpath" || a == "--version" || a == "-o" || a == "--clip" || a == "--button" ||
            a == "--symbol" || a == "--sound") {
            const char* v = value();
            if (!v) return Usage();
            std::string name, file;
            if (a == "-I") includes.push_back(v);
            else if (a == "--clip" || a == "--button" || a == "--sound") {
                // The split here only checks the form. The pair is stored whole and split again
                // when it is used, where the result needs no second check.
                if (!SplitPair(v, name, file)) return Usage();
                (a == "--clip" ? clips : a == "--button" ? buttons : sounds).push_back(v);
            } else if (a == "--symbol") {
                if (!*v) return Usage();
                symbols.push_back(v);
            } else if (a == "--classpath") classPaths.push_back(v);
            else if (a == "-o") output = v;
            else {
                try {
                    // std::stoi throws for text that doesn't start with a number and for one too
                    // large for int; both end in the usage text.
                    version = std::stoi(v);
                } catch (const std::exception&) {
                    return Usage();
                }
                // Keeps the version within the uint8_t it is cast to for SetVersion.
                if (version < 1 || version > 255) return Usage();
            }
        } else if (a.rfind("-I", 0) == 0 && a.size() > 2) {
            // The joined form, "-Idir". It must be tested before the branch that refuses other
            // arguments starting with '-'.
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
        // A dot counts only after the last slash, so a folder's dot survives: "dir/main.as"
        // becomes "dir/main.swf", and "a.b/main" becomes "a.b/main.swf".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) output.erase(dot);
        output += ".swf";
    }
    std::string text;
    if (!ReadText(input, text)) return 1;

    UseActionCompiler();
    TFlashMovie movie(0, 0, 550, 400, 12, true);
    movie.SetVersion(static_cast<uint8_t>(version));
    movie.SetCompressed(true);
    try {
        // The version is set first: it picks the class folders' FP7/FP8/FP9 sub-folders.
        for (const auto& dir : includes) CompilerContextOf(movie).AddIncludePath(dir);
        // With an error code is_directory doesn't throw, so a missing default folder is skipped
        // and the compile goes on without it. Any --classpath replaces the default altogether.
        std::error_code ec;
        if (classPaths.empty() && std::filesystem::is_directory(TOVAREL_CLASS_FOLDER, ec))
            classPaths.push_back(TOVAREL_CLASS_FOLDER);
        for (const auto& dir : classPaths) CompilerContextOf(movie).AddClassPath(dir);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    // Each clip: an empty sprite placed under its name, its onClipEvent handlers on the placement.
    // Each button: a rectangle in every state, placed under its name, its on() handlers on the button.
    uint16_t depth = 1;
    int row = 0;
    // One depth counter runs through both lists, so no two placements share a depth. Clips come
    // first and lie below the buttons, whatever the order on the command line.
    for (const auto* list : {&clips, &buttons}) {
        for (const std::string& pair : *list) {
            std::string name, file, body;
            SplitPair(pair, name, file);
            if (!ReadText(file, body)) return 1;
            TMemoryStream source(std::vector<uint8_t>(body.begin(), body.end()));
            try {
                // The list's address tells which kind of script this is, since both lists hold
                // plain NAME=FILE strings.
                if (list == &clips) {
                    TFlashPlaceObject* placed = movie.PlaceObject(movie.AddSprite(), depth++);
                    placed->SetName(name);
                    CompilerContextOf(movie).CompileClipScript(source, *placed);
                } else {
                    // row moves on only for buttons, so clips leave no gaps: the left edges are
                    // 10, 120, 230 and so on, with 10 pixels between neighbours.
                    const int32_t x = 10 + 110 * row++;
                    TFlashShape* face = movie.AddRectangle(x, 10, x + 100, 50);
                    face->SetSolidColor(0xFF3060C0);
                    TFlashButton* button = movie.AddButton();
                    // One record serves all four states. The hit-test state is included because it
                    // defines the area that reacts to the mouse; without it the button could be
                    // seen but not clicked.
                    button->AddRecord(face,
                                      TSWFButtonRecord::StateUp | TSWFButtonRecord::StateOver |
                                          TSWFButtonRecord::StateDown | TSWFButtonRecord::StateHitTest,
                                      1);
                    CompilerContextOf(movie).CompileButtonScript(source, *button);
                    movie.PlaceObject(button, depth++)->SetName(name);
                }
            } catch (const std::exception& e) {
                // The message names the clip's or button's own file, not the main input. The first
                // failure ends the run before anything is written.
                std::cerr << file << ": " << e.what() << "\n";
                return 1;
            }
        }
    }
    for (const std::string& name : symbols) {
        TFlashShape* face = movie.AddRectangle(0, 0, 20, 20);
        face->SetSolidColor(0xFFC03030);
        TFlashSprite* sprite = movie.AddSprite(face);
        // Closes the sprite's single frame so that the rectangle belongs to it. The sprite isn't
        // placed on the stage; it is only exported, for scripts to attach by name.
        sprite->ShowFrame();
        movie.ExportAssets(name, sprite->GetCharacterId());
    }
    for (const std::string& pair : sounds) {
        std::string name, file;
        SplitPair(pair, name, file);
        TFlashSound* sound = nullptr;
        try {
            // Loading can fail in two ways, by an exception or by a null result with the reason in
            // the movie's message text, and both are handled. The pointer is declared outside the
            // try so the checks below can use it.
            sound = movie.AddSound(file);
        } catch (const std::exception& e) {
            std::cerr << file << ": " << e.what() << "\n";
            return 1;
        }
        if (!sound) {
            std::cerr << movie.MessageText();
            return 1;
        }
        // A file that yields no samples is an error here, so no empty sound gets exported under
        // the name.
        if (sound->SampleCount == 0) {
            std::cerr << "asc: no sound in " << file << "\n";
            return 1;
        }
        movie.ExportAssets(name, sound->GetCharacterId());
    }
    // The main script is compiled last, into the actions of the movie's only frame. Errors come
    // back as a false result with the text in the movie, not as an exception.
    if (!movie.FrameActions().CompileText(text)) {
        std::cerr << input << ": " << movie.MessageText() << "\n";
        return 1;
    }
    // Ends the frame, so it has to follow everything that belongs in it: the placements and the
    // main script's actions.
    movie.ShowFrame();
    try {
        // The stream has to be built before it is saved, and the listing below reads the saved
        // file, so these steps can't change places.
        movie.MakeStream();
        movie.SaveToFile(output);
        if (disasm) {
            // Listed from the written movie, as swfdump --actions lists it.
            TSWFReader reader;
            reader.LoadFromFile(output);
            // Only DoAction tags among the reader's tags are listed. Handlers kept in a clip's
            // placement or in a button are in other kinds of tag and don't show up.
            for (auto& tag : reader.Tags)
                if (auto* actions = dynamic_cast<TSWFDoAction*>(tag.get()))
                    for (const std::string& line : ListActions(actions->Actions())) std::cout << line << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "asc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
