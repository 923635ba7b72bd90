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
    PushArg();
    S.Push({std::string("trace"), int64_t(2), std::string("flash")});
    S.GetVariable();
    S.PushValue(std::string("external"));
    S.GetMember();
    S.PushValue(std::string("ExternalInterface"));
    S.GetMember();
    S.PushValue(std::string("call"));
    S.CallMethod();
    S.Pop();
}

void TraceText(TFlashActionScript& S, const std::string& Text) {
    Trace(S, [&] { S.PushValue(Text); });
}

void Save(TFlashMovie& M, const std::string& Dir, const std::string& Name, const std::string& Expected) {
    M.MakeStream();
    M.SaveToFile(Dir + "/" + Name + ".swf");
    std::ofstream(Dir + "/" + Name + ".expect") << Expected;
}

std::unique_ptr<TFlashMovie> NewMovie(bool Compressed = true) {
    auto m = std::make_unique<TFlashMovie>(0, 0, 200, 100, 12, true);
    m->SetCompressed(Compressed);
    m->SetVersion(8);
    m->BackgroundColor().SetRGB(0xFFFFFF);
    return m;
}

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
    TSWFOffsetMarker* top = f1.SetMarker();
    f1.Push({std::string("i")});
    f1.GetVariable();
    f1.PushValue(int64_t(3));
    f1.Less2();
    f1.Not();
    TSWFActionIf* exit = f1.If();
    Trace(f1, [&] {
        f1.PushValue(std::string("i"));
        f1.GetVariable();
    });
    f1.Push({std::string("i"), std::string("i")});
    f1.GetVariable();
    f1.Increment();
    f1.SetVariable();
    f1.Jump()->SetBranchMarker(top);
    f1.SetMarker(exit->BranchMarker());
    m->ShowFrame();
    TFlashActionScript& f2 = m->FrameActions();
    TraceText(f2, "frame 2");
    f2.Stop();
    m->ShowFrame();
    Save(*m, Dir, "frame_actions", "hello\n5\n0\n1\n2\nframe 2\n");
}

void SpriteInit(const std::string& Dir) {
    auto m = NewMovie();
    TFlashSprite* s = m->AddSprite();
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
    f1.Actions().Add<TSWFActionGoToLabel>()->FrameLabel = "jump";
    f1.Play();
    m->ShowFrame();
    TraceText(m->FrameActions(), "skipped");
    m->ShowFrame();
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
    m->ExportAssets("Box", box->GetCharacterId());
    TFlashActionScript& f = m->FrameActions();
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
    Save(*m, Dir, "exported_symbol", "b1\nbox frame\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-player-movies FOLDER\n");
        return 2;
    }
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    FrameActions(dir);
    SpriteInit(dir);
    LabelGoto(dir);
    ExportedSymbol(dir);
    return 0;
}
