// The developer's test movies: a script test movie and a mask-transition test
// movie, built with the gallery's movie object and compiler, saved and handed
// to OnOpenMovie.
#include <filesystem>

#include "ASCompiler/CompileContext.h"
#include "base/core/AtomicFile.h"
#include "base/core/TextUtils.h"
#include "gallery/BuildMessages.h"
#include "gallery/FlashFrame.h"
#include "gallery/GalleryStage.h"
#include "gallery/MoviePictures.h"
#include "swf/FlashButton.h"
#include "swf/FlashMovie.h"
#include "swf/FlashShape.h"
#include "swf/FlashSprite.h"
#include "swf/FlashText.h"

namespace fs = std::filesystem;

namespace {

// The context factory has to be set before CompileTestScript asks the movie for its compile
// context.
std::unique_ptr<TFlashMovie> NewTestMovie(int width, int height) {
    auto movie = std::make_unique<TFlashMovie>(0, 0, width, height, 30, true);
    movie->SetCompileContextFactory(
        [](TFlashMovie* m) -> std::unique_ptr<TBaseCompileContext> { return std::make_unique<TCompileContext>(m); });
    movie->SetCompressed(true);
    movie->SetVersion(8);
    return movie;
}

// A null object gives an empty sprite; otherwise the object takes depth 1, so further content must
// start at depth 2.
TFlashSprite* SpriteOf(TFlashMovie& movie, TFlashVisualObject* obj) {
    TFlashSprite* s = movie.AddSprite();
    if (obj) s->PlaceObject(obj, 1);
    return s;
}

TFlashShape* FilledRect(TFlashMovie& movie, int l, int t, int r, int b, uint32_t rgba) {
    TFlashShape* s = movie.AddRectangle(l, t, r, b);
    s->SetSolidColor(rgba);
    return s;
}

// A square with 20 strips over it; moved over a picture it uncovers it through
// widening slits.
TFlashSprite* MakeSlitMask(TFlashMovie& movie, bool vertical) {
    const uint32_t colour = MakeSWFRGBA(200, 50, 50, 128);
    TFlashSprite* s = SpriteOf(movie, FilledRect(movie, 0, 0, 1000, 1000, colour));
    for (int i = 1; i <= 20; ++i) {
        // Depth 1 holds the square, so the strips use depths 2 to 21.
        TFlashPlaceObject* p = vertical ? s->PlaceObject(FilledRect(movie, 0, i, 1000, 80, colour), i + 1)
                                        : s->PlaceObject(FilledRect(movie, 4 * i, 0, 80, 1000, colour), i + 1);
        // In the horizontal mask strip i is 4 * i wide and starts at 920 + 80 * i: strip 1 covers
        // 1000 to 1004, right at the square's edge, and strip 20 covers 2520 to 2600. The step
        // stays 80 while the strips widen, so the gaps shrink from 76 to nothing.
        vertical ? p->SetTranslate(0, 920 + 80 * i) : p->SetTranslate(920 + 80 * i, 0);
    }
    return s;
}

// The mask test movie's main timeline: its objects at depths from 100.
class TMaskTestTimeline {
public:
    // Keeps references to the movie and stage and a plain font pointer, so all three must outlive
    // this object.
    TMaskTestTimeline(TFlashMovie& movie, TGalleryStage& stage, TFlashFont* font)
        : M(movie), Stage(stage), Font(font) {}

    TFlashPlaceObject* Place(TFlashVisualObject* obj, int x, int y) {
        // A depth holds one object at a time, so each placement takes the next one; later calls
        // therefore draw above earlier ones.
        TFlashPlaceObject* p = M.PlaceObject(obj, Depth++);
        p->SetTranslate(x, y);
        return p;
    }
    TFlashPlaceObject* Place(TFlashVisualObject* obj, int x, int y, const std::string& name) {
        TFlashPlaceObject* p = Place(obj, x, y);
        p->SetName(name);
        return p;
    }

    // Red text buttons named by their texts, side by side from (x, y), 8 pixels apart.
    void AddButtonRow(int x, int y, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            int w = 0, h = 0;
            Place(Stage.MakeTextButton(name, 12, Red, Font, w, h), x, y, name);
            // Uses the width MakeTextButton reported through w: a 40 wide button at x 10 puts the
            // next one at 58.
            x += w + 8;
        }
    }

    // The status field a script writes through the variable "mystat".
    void AddLabelText(int x, int y) {
        // The font object is shared, so its size is set right before the field that uses it is
        // made.
        Font->SetSize(12);
        TFlashText* status = M.AddDynamicText("mystat", "", Red, Font, TRect{0, 0, 200, 100});
        status->ReadOnly = true;
        status->NoSelect = true;
        Place(status, x, y);
    }

    void AddTestSlider(const TFlashHeader& h, int x, int y, const std::string& name) {
        TFlashSprite* slider =
            Stage.MakeSlider(500, 5, 8, 5, ColorToSWFRGBA(h.ColorSliderBase, 160),
                             ColorToSWFRGBA(h.ColorSliderBar, 255), ColorToSWFRGBA(h.ColorSliderKnob, 160));
        Place(slider, x, y, name);
    }

private:
    TFlashMovie& M;
    TGalleryStage& Stage;
    TFlashFont* Font;
    const uint32_t Red = MakeSWFRGBA(255, 0, 0, 255);
    uint16_t Depth = 100;
};

}  // namespace

// A missing script file counts as success and leaves the movie without a script. Failures go to
// Fail, and BuildTestMovie carries on to save the movie regardless of the result.
bool TFlashFrame::CompileTestScript(TFlashMovie& movie, const std::string& scriptFile) {
    std::error_code ec;
    if (!fs::is_regular_file(scriptFile, ec)) return true;
    std::string text, error;
    if (!ReadWholeFile(scriptFile, text, &error)) {
        Fail(feScriptFailed, scriptFile + ": " + error);
        return false;
    }
    if (!ClassPath.empty() && fs::is_directory(ClassPath, ec)) movie.CompileContext().AddClassPath(ClassPath);
    // The movie may already hold messages, so the length is noted here and only text added by this
    // compile is reported below.
    const size_t before = movie.MessageText().size();
    bool ok = false;
    try {
        ok = movie.FrameActions().CompileStrings(TextToLines(text));
    } catch (const std::exception& e) {
        // An exception leaves ok false, so the cleanup below runs for it as well as for an
        // ordinary compile error.
        Fail(feScriptFailed, e.what());
    }
    if (!ok) {
        // Saved without the script, as a gallery is.
        movie.FrameActions().Actions().Clear();
        const std::string msg = movie.MessageText().substr(before);
        Fail(feScriptFailed, msg.empty() ? scriptFile + ": the script does not compile" : msg);
    }
    return ok;
}

// ShowFrame ends the frame, so all objects and actions must be in the movie before this call.
// MakeStream then builds the data that SaveToFile writes.
bool TFlashFrame::FinishTestMovie(TFlashMovie& movie, const std::string& movieFile) {
    movie.ShowFrame();
    try {
        movie.MakeStream();
        movie.SaveToFile(movieFile);
    } catch (const std::exception& e) {
        Fail(feWriteFailed, movieFile + ": " + e.what());
        return false;
    }
    return true;
}

// Runs the shared sequence: reset the error, create the movie, fill it, add the script, then save.
// The result tells only whether the file was written; a script that failed to compile still gives
// true, with its error passed to Fail. OnOpenMovie is called on either outcome.
bool TFlashFrame::BuildTestMovie(const std::string& movieFile, int width, int height,
                                 const std::function<void(TFlashMovie&)>& fill, const std::string& scriptFile) {
    ErrorCode = 0;
    ErrorText.clear();
    bool saved = false;
    try {
        auto movie = NewTestMovie(width, height);
        if (fill) fill(*movie);
        CompileTestScript(*movie, scriptFile);
        saved = FinishTestMovie(*movie, movieFile);
    } catch (const std::exception& e) {
        Fail(feWriteFailed, movieFile + ": " + e.what());
    }
    // The movie was destroyed when the try block ended, so font and sound pointers set while
    // filling it must not survive into the callback or the next build.
    TextFont = MovieFont = TitleFont = MemoFont = nullptr;
    TickSound = nullptr;
    if (OnOpenMovie) OnOpenMovie(this, movieFile);
    return saved;
}

// With no fill function the stage starts empty, and whatever appears has to come from the script.
bool TFlashFrame::MakeTestMovie(const std::string& movieFile, const std::string& scriptFile) {
    return BuildTestMovie(movieFile, 640, 480, nullptr, scriptFile);
}

// Buttons, a status field, pictures, masks and sliders for a script to drive; main-timeline depths
// from 100.
void TFlashFrame::AddMaskTestObjects(TFlashMovie& M) {
    M.BackgroundColor().SetRGB(MakeSWFRGBA(80, 80, 80, 255));
    // Must run before the timeline is created, because TextFont is copied into it by value there.
    AddMovieFonts(M);
    TGalleryStage stage(*this, M);
    TMaskTestTimeline timeline(M, stage, TextFont);
    // Depths follow the order of these calls: the two rows take 100 to 109, the status field 110
    // and Img0 111. Inserting a call shifts everything after it and changes what covers what.
    timeline.AddButtonRow(10, 530, {"GRAY", "BLEND", "BTN1", "BTN2", "BTN3"});
    timeline.AddButtonRow(10, 545, {"RECT", "RRECT", "CIRCLE", "DIA", "STAR"});
    timeline.AddLabelText(10, 500);

    // A missing sample picture leaves its sprite empty, so the script still
    // finds every name.
    auto picture = [&](const std::string& file) {
        int w = 0, h = 0;
        std::error_code ec;
        // A null result from AddPictureFile takes the same empty-sprite path as a file that is not
        // there.
        TFlashImage* img = fs::is_regular_file(file, ec) ? AddPictureFile(M, file, w, h) : nullptr;
        return img ? stage.AddPictureSprite(img, false) : M.AddSprite();
    };
    // The sample paths are relative, so they are looked up from the process's current directory.
    timeline.Place(picture("flash/photo/27.jpg"), 0, 0, "Img0");
    timeline.Place(SpriteOf(M, FilledRect(M, 0, 0, 200, 200, MakeSWFRGBA(80, 80, 80, 255))), 100, 100, "GrayMask");
    TFlashSprite* base = M.AddSprite();
    // The picture sits one level down, so a script reaches it as PBASE.Img and can move or mask it
    // apart from its parent.
    base->PlaceObject(picture("flash/photo/23.jpg"), 1)->SetName("Img");
    timeline.Place(base, 0, 0, "PBASE");
    timeline.Place(MakeSlitMask(M, false), 0, 0, "SLITH");
    timeline.Place(MakeSlitMask(M, true), 0, 0, "SLITV");
    stage.MakeShapeMasks();
    timeline.AddTestSlider(FlashHeader, 10, 560, "MASKPOS");
    timeline.AddTestSlider(FlashHeader, 10, 580, "MASKSIZE");
}

bool TFlashFrame::MakeMaskTestMovie(const std::string& movieFile, const std::string& scriptFile) {
    // The 600 height makes room for the controls placed at y 500 to 580, which a 480 high stage
    // would cut off. The lambda runs before BuildTestMovie returns, so capturing this is enough.
    return BuildTestMovie(
        movieFile, 640, 600, [this](TFlashMovie& M) { AddMaskTestObjects(M); }, scriptFile);
}
