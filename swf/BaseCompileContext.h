#pragma once
#include <functional>
#include <memory>
#include <string>

#include "swf/SWFStream.h"

class TFlashMovie;
class TFlashActionScript;

// What the movie layer knows of the compiler: the functions that compile a script's source into its
// actions and add a folder of classes, filled by the compiler when it makes the context of a movie.
class TBaseCompileContext {
public:
    explicit TBaseCompileContext(TFlashMovie* Movie) : FMovie(Movie) {}
    virtual ~TBaseCompileContext() = default;
    std::function<void(TStream& Source, TFlashActionScript& Script)> ScriptCompiler;
    std::function<void(const std::string& Folder)> ClassPathAdder;
    // A folder the movie's scripts take their classes from; nothing without a compiler.
    void AddClassPath(const std::string& Folder) {
        if (ClassPathAdder) ClassPathAdder(Folder);
    }
    TMemoryStream& MessageStream();
    TFlashMovie* Movie() const { return FMovie; }

protected:
    TFlashMovie* FMovie;
};

using TCompileContextFactory = std::function<std::unique_ptr<TBaseCompileContext>(TFlashMovie*)>;
