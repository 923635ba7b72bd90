/*
 * Keeps a movie's objects in one ordered list and writes them out as the body of the file. Objects
 * are inserted at a movable position, while the label and script of the current frame wait until
 * ShowFrame appends them ahead of the frame's end tag. MakeStream then writes the movie-wide tags
 * and the list in order, counting frames and raising the version as objects demand. Since a
 * character must be defined before it is used, MoveResource and MoveDefinitionBefore reorder the
 * list beforehand.
 */
#include "swf/FlashMovie.h"

#include "base/core/Numbers.h"
#include "swf/DisplayListTags.h"
#include "swf/FlashPlaceObject.h"
#include "swf/FlashPlaceVideo.h"
#include "swf/FlashSound.h"
#include "swf/FlashSprite.h"
#include "swf/SpriteTags.h"

namespace {
TCompileContextFactory& DefaultFactory() {
    // A local static is built on first use, so a factory can be set even during another file's
    // static initialization.
    static TCompileContextFactory f;
    return f;
}

// The level test guards the cast: only objects of level 0 are treated as TSWFObject and have a
// TagID.
bool IsTag(const TBasedSWFObject* O, uint16_t Code) {
    return O->LibraryLevel() == 0 && static_cast<const TSWFObject*>(O)->TagID == Code;
}
}  // namespace

TMemoryStream& TBaseCompileContext::MessageStream() { return FMovie->MessageStream(); }

int32_t TFlashVisualObject::UnitFactor() const { return (RawValues || !FOwner) ? 1 : FOwner->UnitFactor(); }

void TFlashIDObject::Assign(const TBasedSWFObject& Source) {
    auto& s = SourceAs<TFlashIDObject>(Source);
    if (!FOwner) SetOwner(s.Owner());
    SetCharacterId(s.GetCharacterId());
}

void TFlashVisualObject::Assign(const TBasedSWFObject& Source) {
    TFlashIDObject::Assign(Source);
    auto& s = SourceAs<TFlashVisualObject>(Source);
    RawValues = s.RawValues;
    PlacementOffsetX = s.PlacementOffsetX;
    PlacementOffsetY = s.PlacementOffsetY;
}

TFlashMovie::TFlashMovie(int32_t XMin, int32_t YMin, int32_t XMax, int32_t YMax, double FrameRate, bool UsePixels)
    : TBasedSWFStream(XMin, YMin, XMax, YMax, FrameRate, UsePixels) {}

TFlashMovie::~TFlashMovie() {
    // The context and the pending script were given a pointer to this movie, so they go first,
    // while its members still exist.
    FContext.reset();
    FFrameActions.reset();
    FObjects.clear();
}

void TFlashMovie::SetDefaultCompileContextFactory(TCompileContextFactory Factory) {
    DefaultFactory() = std::move(Factory);
}

TBaseCompileContext& TFlashMovie::CompileContext() {
    if (!FContext) {
        // The movie's own factory wins over the shared default. The context is kept, so neither is
        // consulted again while it exists.
        const TCompileContextFactory& f = FContextFactory ? FContextFactory : DefaultFactory();
        if (!f) throw ESWFError("No ActionScript compiler is available");
        FContext = f(this);
    }
    return *FContext;
}

void TFlashMovie::SetPassword(const std::string& Password) {
    FProtect = true;
    FPassword = Password;
}

TSWFRGB& TFlashMovie::BackgroundColor() {
    if (!FBackground) FBackground = std::make_unique<TSWFRGB>();
    // Merely asking for the colour turns on the background tag in MakeStream.
    FWriteBackground = true;
    return *FBackground;
}

TSWFFileAttributes& TFlashMovie::FileAttributes() {
    if (!FFileAttributes) FFileAttributes = std::make_unique<TSWFFileAttributes>();
    return *FFileAttributes;
}

TFlashFilterSettings& TFlashMovie::FilterSettings() {
    if (!FFilterSettings) FFilterSettings = std::make_unique<TFlashFilterSettings>();
    return *FFilterSettings;
}

void TFlashMovie::Changed() {
    if (Version() >= 8) FCorrectImageFill = false;
}

int TFlashMovie::IndexOf(const TBasedSWFObject* Obj) const {
    for (size_t i = 0; i < FObjects.size(); ++i)
        if (FObjects[i].get() == Obj) return static_cast<int>(i);
    return -1;
}

// Mode 0 appends; the other modes insert at InsertPosition, where -1 stands for the last object.
// Without any frame yet, a position at the end also appends, so the new object follows the last
// one.
void TFlashMovie::InsertObject(std::unique_ptr<TBasedSWFObject> Obj) {
    int last = static_cast<int>(FObjects.size()) - 1;
    if (InsertPosition == -1) InsertPosition = last;
    if (InsertMode == 0 || (InsertPosition >= last && FrameCount() == 0)) {
        FObjects.push_back(std::move(Obj));
        InsertPosition = static_cast<int>(FObjects.size()) - 1;
        return;
    }
    int p = std::clamp(InsertPosition, 0, static_cast<int>(FObjects.size()));
    if (InsertMode == 2)
        while (p > 0 && !(p < static_cast<int>(FObjects.size()) && IsTag(FObjects[p].get(), 1))) --p;
    FObjects.insert(FObjects.begin() + p, std::move(Obj));
    ++InsertPosition;
}

TSWFExportAssets* TFlashMovie::ExportAssets(const std::string& Name, uint16_t CharacterId) {
    auto e = std::make_unique<TSWFExportAssets>();
    e->SetAsset(Name, CharacterId);
    return AddFlashObject(std::move(e));
}

TFlashPlaceObject* TFlashMovie::PlaceObject(TFlashVisualObject* Obj, uint16_t Depth) {
    auto p = AddFlashObject(std::make_unique<TFlashPlaceObject>(this, Depth, Obj));
    FMaxDepth = std::max<int>(FMaxDepth, Depth);
    return p;
}

TFlashSprite* TFlashMovie::AddSprite(TFlashVisualObject* Obj) {
    TFlashSprite* s = AddCharacter(std::make_unique<TFlashSprite>(this));
    FSprites.Add(s);
    if (Obj) s->PlaceObject(Obj, 1);
    return s;
}

TFlashActionScript& TFlashMovie::FrameActions() {
    if (!FFrameActions) FFrameActions = std::make_unique<TFlashActionScript>(this);
    return *FFrameActions;
}

void TFlashMovie::ShowFrame(int Count) {
    // Counts of zero or less still end one frame.
    if (Count <= 0) Count = 1;
    if (!FrameLabel.empty()) {
        FObjects.push_back(std::make_unique<TSWFFrameLabel>(FrameLabel));
        FrameLabel.clear();
    }
    // Moving the script out leaves FFrameActions null, so the next FrameActions call starts a new
    // script for the next frame. With a Count above 1, label and script belong to the first of the
    // frames added.
    if (FFrameActions) FObjects.push_back(std::move(FFrameActions));
    for (int i = 0; i < Count; ++i) FObjects.push_back(std::make_unique<TSWFShowFrame>());
    SetFrameCount(static_cast<uint16_t>(FrameCount() + Count));
    FCurrentFrame = FrameCount() - 1;
}

// Gives the index of the tag that ends the given frame, counting from 1. In [A, ShowFrame, B,
// ShowFrame], 2 gives 3; a number past the end gives the last index, so callers must check what
// they found.
int TFlashMovie::FindFrameIndex(int FrameNumber) {
    if (FrameNumber == 0 || FObjects.empty()) return 0;
    int seen = 0;
    for (size_t i = 0; i < FObjects.size(); ++i)
        if (IsTag(FObjects[i].get(), 1) && ++seen == FrameNumber) return static_cast<int>(i);
    return static_cast<int>(FObjects.size()) - 1;
}

void TFlashMovie::MakeStream() {
    Body().Clear();
    // V starts at the current version and only rises, ending at the highest minimum seen.
    int V = Version();
    int f = 0;
    bool placed = false;
    TBitsEngine be(&Body());
    // File attributes have to be the first tag of the body.
    if (WriteFileAttributes) {
        FileAttributes().WriteToStream(be);
        if (FFileAttributes->HasMetadata) {
            TSWFMetadata m;
            m.Metadata = Metadata;
            m.WriteToStream(be);
        }
    }
    if (FWriteBackground) {
        TSWFSetBackgroundColor bg;
        bg.Color.Assign(BackgroundColor());
        bg.WriteToStream(be);
    }
    if (FStreamSound) {
        V = std::max(V, FStreamSound->MinVersion());
        TSWFSoundStreamHead2 head;
        FStreamSound->FillStreamHead(head, FrameRate());
        head.WriteToStream(be);
    }
    if (FProtect) {
        TSWFProtect p;
        p.Password = FPassword;
        p.WriteToStream(be);
        V = std::max(V, p.MinVersion());
    }
    for (size_t i = 0; i < FObjects.size(); ++i) {
        TBasedSWFObject* o = FObjects[i].get();
        if (OnProgress) OnProgress(this, static_cast<int>(Round(100.0 * (i + 1) / FObjects.size())), 1);
        V = std::max(V, o->MinVersion());
        if (o->LibraryLevel() == 0) {
            uint16_t code = static_cast<TSWFObject*>(o)->TagID;
            if (code == 1) {
                // Video frames and the sound block go out before the frame's end tag, which is
                // written at the foot of the loop, so they belong to the frame now closing. Here f
                // is still its zero-based number.
                for (auto& v : FPlacedVideos) v->WriteFrame(be, f);
                if (FStreamSound && FStreamSound->StartFrame <= FrameCount()) FStreamSound->WriteStreamBlock(be);
                ++f;
            }
            if (code == 4 || code == 26 || code == 70) placed = true;
        } else if (auto* p = dynamic_cast<TFlashPlaceObject*>(o)) {
            // V already includes this object's own minimum version, so the clip actions are not
            // written for a lower one.
            p->PlaceObjectTag().ClipActionVersion = static_cast<uint8_t>(V);
            placed = true;
        }
        o->WriteToStream(be);
    }
    // Placed objects would not be shown without a frame, so one is supplied.
    if (f == 0 && placed) {
        TSWFShowFrame sf;
        sf.WriteToStream(be);
        f = 1;
    }
    // An end tag already closing the list is not doubled.
    if (FObjects.empty() || !IsTag(FObjects.back().get(), 0)) {
        TSWFEnd end;
        end.WriteToStream(be);
    }
    // The count found in the list replaces the running one, and the version is raised but not
    // lowered.
    SetFrameCount(static_cast<uint16_t>(f));
    if (Version() < V) SetVersion(static_cast<uint8_t>(V));
}

// Moves definitions found after the end of StartFrame up to the end of ToFrame, leaving other tags
// in place. In [A, ShowFrame, P, S, ShowFrame] with frames 0, 1, 1, the range is 2 to 3; if only S
// is a definition, the result is [S, A, ShowFrame, P, ShowFrame].
void TFlashMovie::MoveResource(int ToFrame, int StartFrame, int EndFrame) {
    int t = ToFrame, a = StartFrame, b = EndFrame;
    if (a < t) t = a;
    if (b == -1) b = FrameCount();
    if (b == 0 || b < a) b = a;
    int k = FindFrameIndex(t);
    int s = (k < static_cast<int>(FObjects.size()) && !FObjects.empty() && IsTag(FObjects[k].get(), 1)) ? 1 : 0;
    int first = (a == t) ? k + s + 1 : FindFrameIndex(a) + 1;
    int lastIdx = FindFrameIndex(b + 1);
    // Found the frame's end tag, which itself stays outside the range.
    if (lastIdx < static_cast<int>(FObjects.size()) && !FObjects.empty() && IsTag(FObjects[lastIdx].get(), 1))
        --lastIdx;
    if (first >= lastIdx) return;
    auto isResource = [](const TBasedSWFObject* o) {
        if (o->LibraryLevel() == 0) {
            auto* t = static_cast<const TSWFObject*>(o);
            auto* raw = dynamic_cast<const TSWFByteCodeTag*>(t);
            // A raw byte-code tag is judged by the code it was taken from.
            switch (raw ? raw->TagIDFrom : t->TagID) {
            case 6:
            case 8:
            case 21:
            case 35:
            case 20:
            case 36:
            case 10:
            case 48:
            case 75:
            case 14:
                return true;
            default:
                return false;
            }
        }
        return static_cast<const TFlashObject*>(o)->IsMediaResource();
    };
    int c = 0;
    for (int i = first; i <= lastIdx && i < static_cast<int>(FObjects.size()); ++i) {
        if (!isResource(FObjects[i].get())) continue;
        auto obj = std::move(FObjects[i]);
        FObjects.erase(FObjects.begin() + i);
        // The target lies before i, so the erase and insert leave later indices unchanged, and c
        // keeps the moved objects in their order.
        FObjects.insert(FObjects.begin() + (k + s + c), std::move(obj));
        ++c;
    }
}

// Moves Obj and the objects it refers to, directly or through others, ahead of Anchor. In [X,
// Anchor, Image, Button], moving a Button that shows Image gives [X, Image, Button, Anchor].
// Nothing happens if either is absent or Obj already comes first.
void TFlashMovie::MoveDefinitionBefore(TFlashObject* Obj, const TBasedSWFObject* Anchor) {
    int a = IndexOf(Anchor), o = IndexOf(Obj);
    if (a < 0 || o < 0 || o < a) return;
    std::vector<bool> moving(FObjects.size(), false);
    std::vector<TFlashObject*> todo{Obj};
    while (!todo.empty()) {
        TFlashObject* cur = todo.back();
        todo.pop_back();
        int i = IndexOf(cur);
        // Index -1 or a place before the anchor needs no move, and such an object's references are
        // not followed. The flag test ends loops among objects that refer to each other.
        if (i <= a || moving[static_cast<size_t>(i)]) continue;
        moving[static_cast<size_t>(i)] = true;
        cur->CollectReferences(todo);
    }
    TSWFObjectList taken;
    TSWFObjectList rest;
    for (size_t i = 0; i < FObjects.size(); ++i) (moving[i] ? taken : rest).push_back(std::move(FObjects[i]));
    // Only objects after the anchor were taken, so a is still the anchor's index in rest. Both
    // lists keep their original order, so definitions stay ahead of their users.
    rest.insert(rest.begin() + a, std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
    FObjects = std::move(rest);
}
