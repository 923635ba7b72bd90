#pragma once
#include <functional>
#include <memory>
#include <string>

#include "swf/SWFStream.h"

class TFlashMovie;
class TFlashActionScript;
class TFlashButton;
class TFlashPlaceObject;

// What the movie layer knows of the compiler.
class TBaseCompileContext {
public:
    explicit TBaseCompileContext(TFlashMovie* Movie) : FMovie(Movie) {}
    virtual ~TBaseCompileContext() = default;
    virtual void AddClassPath(const std::string& Folder) = 0;
    virtual void AddIncludePath(const std::string& Folder) = 0;
    virtual void CompileScript(TStream& Source, TFlashActionScript& Script) = 0;
    virtual void CompileButtonScript(TStream& Source, TFlashButton& Button) = 0;
    virtual void CompileClipScript(TStream& Source, TFlashPlaceObject& Place) = 0;
    TMemoryStream& MessageStream();
    TFlashMovie* Movie() const { return FMovie; }

protected:
    TFlashMovie* FMovie;
};

using TCompileContextFactory = std::function<std::unique_ptr<TBaseCompileContext>(TFlashMovie*)>;
