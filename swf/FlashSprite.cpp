/*
 * Builds a nested timeline as a list of control tags and writes it as one DefineSprite tag. New
 * tags pass through InsertTag, which tracks the insert position, while a frame label and frame
 * actions stay pending until ShowFrame puts them in the list ahead of the frame's end. The body is
 * written to a memory buffer first, because the tag header needs its length, and stream sound
 * blocks are merged in on the way.
 */
#include "swf/FlashSprite.h"

#include "swf/DisplayListTags.h"
#include "swf/FlashSound.h"
#include "swf/FlashMovie.h"
#include "swf/FlashPlaceObject.h"

TFlashSprite::TFlashSprite(TFlashMovie* Owner) : TFlashVisualObject(Owner) {}

TFlashSprite::~TFlashSprite() = default;

void TFlashSprite::SetCharacterId(uint16_t ID) {
    TFlashVisualObject::SetCharacterId(ID);
    FTag.SpriteID = ID;
}

void TFlashSprite::InsertTag(std::unique_ptr<TBasedSWFObject> Obj) {
    auto& list = FTag.ControlTags;
    int last = static_cast<int>(list.size()) - 1;
    // With the owner's InsertMode set, a tag goes in at the remembered position once the sprite
    // has a frame or that position lies before the last tag; otherwise it is appended. If
    // ShowFrame leaves three tags, the position is 2, so the next tag lands just ahead of the
    // final ShowFrame.
    if (FOwner && FOwner->InsertMode != 0 && FInsertPosition != -1 && (FInsertPosition < last || FTag.FrameCount > 0)) {
        int p = std::clamp(FInsertPosition, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + p, std::move(Obj));
        ++FInsertPosition;
        return;
    }
    list.push_back(std::move(Obj));
    FInsertPosition = static_cast<int>(list.size()) - 1;
}

TFlashPlaceObject* TFlashSprite::PlaceObject(TFlashVisualObject* Obj, uint16_t Depth) {
    TFlashPlaceObject* p = AddTag(std::make_unique<TFlashPlaceObject>(FOwner, Depth, Obj));
    if (FOwner && Obj) FOwner->MoveDefinitionBefore(Obj, this);
    FMaxDepth = std::max<int>(FMaxDepth, Depth);
    return p;
}

void TFlashSprite::ShowFrame(int Count) {
    if (Count <= 0) Count = 1;
    FTag.FrameCount = static_cast<uint16_t>(FTag.FrameCount + Count);
    // Moving the actions out leaves the pointer null, so FrameActions starts a new script for a
    // later frame. Actions and label must precede the ShowFrame tags to belong to the frame being
    // closed.
    if (FFrameActions) InsertTag(std::move(FFrameActions));
    if (!FrameLabel.empty()) {
        InsertTag(std::make_unique<TSWFFrameLabel>(FrameLabel));
        FrameLabel.clear();
    }
    for (int i = 0; i < Count; ++i) InsertTag(std::make_unique<TSWFShowFrame>());
    FCurrentFrame = FTag.FrameCount - 1;
    FInsertPosition = static_cast<int>(FTag.ControlTags.size()) - 1;
}

TFlashActionScript& TFlashSprite::FrameActions() {
    if (!FFrameActions) FFrameActions = std::make_unique<TFlashActionScript>(FOwner);
    return *FFrameActions;
}

TFlashActionScript& TFlashSprite::InitActions() {
    if (!FInitActions) FInitActions = std::make_unique<TFlashActionScript>(FOwner);
    return *FInitActions;
}

void TFlashSprite::Assign(const TBasedSWFObject& Source) {
    TFlashVisualObject::Assign(Source);
    auto& s = SourceAs<TFlashSprite>(Source);
    FTag.Assign(s.FTag);
    // The copied tag carries the source's sprite ID, so this sprite's own ID is put back.
    FTag.SpriteID = GetCharacterId();
}

int TFlashSprite::MinVersion() const {
    int v = 3;
    for (auto& o : FTag.ControlTags) v = std::max(v, o->MinVersion());
    // Init actions are written as DoInitAction, which needs version 6.
    if (FInitActions) v = std::max(v, 6);
    return v;
}

void TFlashSprite::WriteToStream(TBitsEngine& BE) {
    // A sprite without frames gets one here, which also brings any pending label and actions into
    // the list.
    if (FTag.FrameCount == 0) ShowFrame(1);
    TMemoryStream body;
    TBitsEngine inner(&body);
    inner.WriteWord(FTag.SpriteID);
    inner.WriteWord(FTag.FrameCount);
    bool stream = StreamSoundOn && FStreamSound;
    if (stream) {
        TSWFSoundStreamHead2 head;
        FStreamSound->FillStreamHead(head, FOwner ? FOwner->FrameRate() : 12);
        head.WriteToStream(inner);
    }
    int f = 0;
    for (auto& o : FTag.ControlTags) {
        if (auto* p = dynamic_cast<TFlashPlaceObject*>(o.get()); p && FOwner)
            p->PlaceObjectTag().ClipActionVersion = FOwner->Version();
        if (o->LibraryLevel() == 0 && static_cast<TSWFObject*>(o.get())->TagID == 1) {
            // A sound block has to stand before the ShowFrame of its frame. f counts the frames
            // already closed, so a StartFrame of 2 puts the first block into the third frame.
            if (stream && f >= FStreamSound->StartFrame) FStreamSound->WriteStreamBlock(inner);
            ++f;
        }
        o->WriteToStream(inner);
    }
    inner.FlushLastByte();
    auto& list = FTag.ControlTags;
    bool endsWithEnd =
        !list.empty() && list.back()->LibraryLevel() == 0 && static_cast<TSWFObject*>(list.back().get())->TagID == 0;
    if (!endsWithEnd) inner.WriteWord(0);
    // The tag goes straight to the underlying stream, so bits still held by BE must go out first.
    BE.FlushLastByte();
    WriteRawTag(*BE.BitsStream, 39, body, 0);
    // DoInitAction refers to the sprite by its ID and therefore follows the definition.
    if (FInitActions) {
        TSWFDoInitAction init(&FInitActions->Actions());
        init.SpriteID = GetCharacterId();
        init.WriteToStream(BE);
    }
}

void TFlashSprite::CollectReferences(std::vector<TFlashObject*>& Out) const {
    for (auto& o : FTag.ControlTags)
        if (o->LibraryLevel() == 1) static_cast<TFlashObject*>(o.get())->CollectReferences(Out);
}

TFlashSound& TFlashSprite::StreamSound() {
    if (!FStreamSound) FStreamSound = std::make_unique<TFlashSound>(FOwner);
    return *FStreamSound;
}
