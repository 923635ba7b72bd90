// Writes the hand-built movies the player tests play, with the lines each must report.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "swf/FlashMovie.h"
#include "swf/FlashPlaceObject.h"
#include "swf/FlashSprite.h"

namespace {

// flash.external.ExternalInterface.call("trace", <value pushed by PushArg>)
void Trace(TFlashActionScript& S, const std::function<void()>& PushArg) {
    // The value goes first because arguments are pushed last to first: CallMethod takes the method
    // name, the object, the count 2, then "trace" and the value. PushArg must leave exactly one
    // value on the stack, or the call picks up the wrong arguments.
    PushArg();
    S.Push({std::string("trace"), int64_t(2), std::string("flash")});
    S.GetVariable();
    S.PushValue(std::string("external"));
    S.GetMember();
    S.PushValue(std::string("ExternalInterface"));
    S.GetMember();
    S.PushValue(std::string("call"));
    S.CallMethod();
    // Drops the call's return value, so the stack is as it was before the trace.
    S.Pop();
}

void TraceText(TFlashActionScript& S, const std::string& Text) {
    // The capture by reference is fine because Trace runs the lambda before it returns.
    Trace(S, [&] { S.PushValue(Text); });
}

// Name gives a pair of files, the movie and its expected output. MakeStream comes before
// SaveToFile, since it builds the stream that is saved.
void Save(TFlashMovie& M, const std::string& Dir, const std::string& Name, const std::string& Expected) {
    M.MakeStream();
    M.SaveToFile(Dir + "/" + Name + ".swf");
    std::ofstream(Dir + "/" + Name + ".expect") << Expected;
}

std::unique_ptr<TFlashMovie> NewMovie(bool Compressed = true) {
    auto m = std::make_unique<TFlashMovie>(0, 0, 200, 100, 12, true);
    m->SetCompressed(Compressed);
    // The filters and blend modes used in Placements came with SWF 8, so a lower version would not
    // do for them.
    m->SetVersion(8);
    m->BackgroundColor().SetRGB(0xFFFFFF);
    return m;
}

// Saved uncompressed, unlike the other movies, so that both file forms get played.
void FrameActions(const std::string& Dir) {
    auto m = NewMovie(false);
    TFlashActionScript& f1 = m->FrameActions();
    TraceText(f1, "hello");
    Trace(f1, [&] {
        f1.Push({int64_t(2), int64_t(3)});
        f1.Add2();
    });
    // a loop counting to 3 with a backward branch and a forward exit
    f1.Push({std::string("i"), int64_t(0)});
    f1.SetVariable();
    // The marker sits before the test, so the backward jump below evaluates i < 3 again on each
    // round.
    TSWFOffsetMarker* top = f1.SetMarker();
    f1.Push({std::string("i")});
    f1.GetVariable();
    f1.PushValue(int64_t(3));
    f1.Less2();
    // If branches when its operand is true, so the comparison is inverted to leave the loop once i
    // reaches 3. The values traced are 0, 1 and 2.
    f1.Not();
    TSWFActionIf* exit = f1.If();
    Trace(f1, [&] {
        f1.PushValue(std::string("i"));
        f1.GetVariable();
    });
    // The first "i" waits on the stack as the name for SetVariable; the second is used up by
    // GetVariable to fetch the value to increment.
    f1.Push({std::string("i"), std::string("i")});
    f1.GetVariable();
    f1.Increment();
    f1.SetVariable();
    f1.Jump()->SetBranchMarker(top);
    // Placing the marker that the If already holds resolves its forward branch to this point,
    // after the jump.
    f1.SetMarker(exit->BranchMarker());
    m->ShowFrame();
    // After ShowFrame, FrameActions gives the script of the next frame, so f1 must not be used for
    // it.
    TFlashActionScript& f2 = m->FrameActions();
    TraceText(f2, "frame 2");
    // Without a stop the movie would loop to frame 1 and report its lines again.
    f2.Stop();
    m->ShowFrame();
    Save(*m, Dir, "frame_actions", "hello\n5\n0\n1\n2\nframe 2\n");
    // The same movie embedded in a page.
    std::ofstream(Dir + "/page.html")
        << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>movie</title></head>\n<body "
           "style=\"margin:0\">\n"
           "<object width=\"200\" height=\"100\"><param name=\"movie\" value=\"frame_actions.swf\">"
           "<embed src=\"frame_actions.swf\" width=\"200\" height=\"100\" "
           "type=\"application/x-shockwave-flash\"></object>\n"
           "</body></html>\n";
    // The page plays frame_actions.swf, so these lines must change together with those passed to
    // Save above.
    std::ofstream(Dir + "/page.expect") << "hello\n5\n0\n1\n2\nframe 2\n";
}

void SpriteInit(const std::string& Dir) {
    auto m = NewMovie();
    TFlashSprite* s = m->AddSprite();
    // Init actions run once, ahead of the sprite's own frame script, which is why "init" is
    // expected first.
    TFlashActionScript& init = s->InitActions();
    init.PushValue(std::string("_global"));
    init.GetVariable();
    init.Push({std::string("initRan"), std::string("yes")});
    init.SetMember();
    TraceText(init, "init");
    TraceText(s->FrameActions(), "sprite frame");
    s->FrameActions().Stop();
    s->ShowFrame();
    m->PlaceObject(s, 1)->SetName("clip");
    TFlashActionScript& f = m->FrameActions();
    // Reads back what the init script stored in _global: "init " stays below while the member is
    // fetched, and Add2 joins them to "init yes".
    Trace(f, [&] {
        f.Push({std::string("init "), std::string("_global")});
        f.GetVariable();
        f.PushValue(std::string("initRan"));
        f.GetMember();
        f.Add2();
    });
    f.Stop();
    m->ShowFrame();
    Save(*m, Dir, "sprite_init", "init\nsprite frame\ninit yes\n");
}

void LabelGoto(const std::string& Dir) {
    auto m = NewMovie();
    TFlashActionScript& f1 = m->FrameActions();
    TraceText(f1, "one");
    // The goto action on its own leaves the movie stopped at its target, so Play follows, as in
    // gotoAndPlay("jump"). Frame 2 is passed over and "skipped" must not appear.
    f1.Actions().Add<TSWFActionGoToLabel>()->FrameLabel = "jump";
    f1.Play();
    m->ShowFrame();
    TraceText(m->FrameActions(), "skipped");
    m->ShowFrame();
    // Set after the second ShowFrame, so the label belongs to the third frame.
    m->FrameLabel = "jump";
    TraceText(m->FrameActions(), "three");
    m->FrameActions().Stop();
    m->ShowFrame();
    Save(*m, Dir, "label_goto", "one\nthree\n");
}

void ExportedSymbol(const std::string& Dir) {
    auto m = NewMovie();
    TFlashSprite* box = m->AddSprite();
    TraceText(box->FrameActions(), "box frame");
    box->FrameActions().Stop();
    box->ShowFrame();
    // The sprite is never placed; the export name is what lets attachMovie find it.
    m->ExportAssets("Box", box->GetCharacterId());
    TFlashActionScript& f = m->FrameActions();
    // Read from the top this is _root.attachMovie("Box", "b1", 1), with 3 as the argument count
    // and 1 as the depth.
    f.Push({int64_t(1), std::string("b1"), std::string("Box"), int64_t(3), std::string("_root")});
    f.GetVariable();
    f.PushValue(std::string("attachMovie"));
    f.CallMethod();
    f.Pop();
    Trace(f, [&] {
        f.PushValue(std::string("b1"));
        f.GetVariable();
        f.PushValue(std::string("_name"));
        f.GetMember();
    });
    f.Stop();
    m->ShowFrame();
    // "b1" comes first because the attached clip runs its frame script only after the script that
    // attached it has finished.
    Save(*m, Dir, "exported_symbol", "b1\nbox frame\n");
}

// Pushes clip.property.
void PushProperty(TFlashActionScript& S, const std::string& Clip, const std::string& Property) {
    S.PushValue(Clip);
    S.GetVariable();
    S.PushValue(Property);
    S.GetMember();
}

// Placements read back by the emulator: name, matrix, filters, blend mode, colour transform.
void Placements(const std::string& Dir) {
    auto m = NewMovie();
    TFlashSprite* s = m->AddSprite();
    TFlashPlaceObject* shadowed = m->PlaceObject(s, 1);
    shadowed->SetName("shadowed");
    // This one filter accounts for two expected lines: the filter count 1 and the distance 3.
    shadowed->ShadowFilter()->Distance = 3;
    shadowed->SetBlendMode(3);
    TFlashPlaceObject* moved = m->PlaceObject(s, 2);
    moved->SetName("moved");
    moved->SetScale(2, 0.5);
    moved->SetPosition(30, 40);
    // 128 out of 256 is half, which the player reports as _alpha 50. The scales 2 and 0.5 come
    // back as 200 and 50 percent.
    moved->ColorTransform().SetAlphaMultTerm(128);
    TFlashPlaceObject* turned = m->PlaceObject(s, 3);
    turned->SetName("turned");
    turned->SetRotate(90);  // the matrix turns counter-clockwise on the stage: the player reads -90
    TFlashActionScript& f = m->FrameActions();
    Trace(f, [&] { PushProperty(f, "shadowed", "_name"); });
    Trace(f, [&] {
        PushProperty(f, "shadowed", "filters");
        f.PushValue(std::string("length"));
        f.GetMember();
    });
    Trace(f, [&] {
        PushProperty(f, "shadowed", "filters");
        f.PushValue(int64_t(0));
        f.GetMember();
        f.PushValue(std::string("distance"));
        f.GetMember();
    });
    Trace(f, [&] { PushProperty(f, "shadowed", "blendMode"); });
    for (const char* p : {"_x", "_y", "_xscale", "_yscale", "_alpha"}) Trace(f, [&] { PushProperty(f, "moved", p); });
    Trace(f, [&] { PushProperty(f, "turned", "_rotation"); });
    f.Stop();
    m->ShowFrame();
    Save(*m, Dir, "placements", "shadowed\n1\n3\nmultiply\n30\n40\n200\n50\n50\n-90\n");
}

// Functions with registers, try/catch/finally, with and the constant pool, run by the emulator.
void Functions(const std::string& Dir) {
    auto m = NewMovie();
    TFlashActionScript& f = m->FrameActions();
    // Comes before the last trace, whose PushConstant(0) refers to the pool by index.
    f.ConstantPool({"hi there"});
    TSWFActionDefineFunction2* add = f.DefineFunction2("add", {}, 3);
    add->AddParam("a", 1);
    add->AddParam("b", 2);
    add->SuppressThisFlag = add->SuppressArgumentsFlag = add->SuppressSuperFlag = true;
    // Push type 4 means a register, so 1 and 2 here name the registers given to a and b above, not
    // the numbers themselves.
    f.PushValue(int64_t(1), 4);
    f.PushValue(int64_t(2), 4);
    f.Add2();
    f.Return();
    // What is added between the definition and its end marker is the function body, so the marker
    // must be placed before any code meant for the frame.
    f.SetMarker(add->EndMarker());
    TSWFActionDefineFunction* twice = f.DefineFunction("twice", {"x"});
    f.PushValue(std::string("x"));
    f.GetVariable();
    f.PushValue(std::string("x"));
    f.GetVariable();
    f.Add2();
    f.Return();
    f.SetMarker(twice->EndMarker());
    Trace(f, [&] {
        // Two arguments, their count and the function name on top; the call returns 2 + 3 = 5.
        f.Push({int64_t(3), int64_t(2), int64_t(2), std::string("add")});
        f.CallFunction();
    });
    Trace(f, [&] {
        f.Push({int64_t(21), int64_t(1), std::string("twice")});
        f.CallFunction();
    });
    TSWFActionTry* t = f.Try();
    // Both flags are needed for the blocks below to count as catch and finally. The code must
    // follow in the order try, catch, finally, each closed by its own marker.
    t->CatchBlockFlag = t->FinallyBlockFlag = true;
    t->CatchName = "e";
    f.PushValue(std::string("boom"));
    f.Throw();
    f.SetMarker(t->TryEndMarker());
    Trace(f, [&] {
        f.Push({std::string("caught "), std::string("e")});
        f.GetVariable();
        f.Add2();
    });
    f.SetMarker(t->CatchEndMarker());
    TraceText(f, "finally");
    f.SetMarker(t->FinallyEndMarker());
    // InitObject takes the count 1, the value 7 and the name "v", and leaves the object above "o"
    // for SetVariable to store.
    f.Push({std::string("o"), std::string("v"), int64_t(7), int64_t(1)});
    f.InitObject();
    f.SetVariable();
    f.PushValue(std::string("o"));
    f.GetVariable();
    TSWFActionWith* w = f.With();
    // Inside the with block the plain name v resolves to o.v, so 7 is traced.
    Trace(f, [&] {
        f.PushValue(std::string("v"));
        f.GetVariable();
    });
    f.SetMarker(w->EndMarker());
    Trace(f, [&] { f.PushConstant(0); });
    f.Stop();
    m->ShowFrame();
    Save(*m, Dir, "functions", "5\n42\ncaught boom\nfinally\n7\nhi there\n");
}

// A click runs a mouse-down clip event that opens a popup; the frame loads variables from outside.
void ClicksAndRequests(const std::string& Dir) {
    auto m = NewMovie();
    TFlashSprite* s = m->AddSprite();
    TFlashPlaceObject* p = m->PlaceObject(s, 1);
    TSWFClipActionRecord* down = p->AddClipAction(ClipEventBit(ceMouseDown));
    // A script bound to the clip event's record instead of a frame, so these actions run on the
    // mouse press only.
    TFlashActionScript onDown(m.get(), down);
    TraceText(onDown, "down");
    onDown.GetUrl("popup.html", "_blank");
    TFlashActionScript& f = m->FrameActions();
    TraceText(f, "started");
    // The address lies below the target, as GetURL2 takes the target from the top of the stack.
    f.Push({std::string("http://example.com/vars.txt"), std::string("_root")});
    f.GetURL2(true, true, 0);
    f.Stop();
    m->ShowFrame();
    // The "request:" and "popup:" lines are not traced by the movie, so whatever plays it has to
    // report them. The last two lines need a click after the frame script has run.
    Save(*m, Dir, "clicks_requests", "started\nrequest: http://example.com/vars.txt\ndown\npopup: /popup.html\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-player-movies FOLDER\n");
        return 2;
    }
    std::string dir = argv[1];
    // Must come before the writers, since ofstream does not create folders. An existing folder is
    // accepted, and its files of the same names are overwritten.
    std::filesystem::create_directories(dir);
    FrameActions(dir);
    SpriteInit(dir);
    LabelGoto(dir);
    ExportedSymbol(dir);
    ClicksAndRequests(dir);
    Placements(dir);
    Functions(dir);
    return 0;
}
