#pragma once
#include <memory>
#include <string>

#include "swf/FlashActionScript.h"
#include "swf/FlashObjects.h"
#include "swf/SpriteTags.h"

class TFlashPlaceObject;

// A character with a timeline of its own.
class TFlashSound;

class TFlashSprite : public TFlashVisualObject {
public:
    explicit TFlashSprite(TFlashMovie* Owner);
    ~TFlashSprite() override;

    TSWFDefineSprite& SpriteTag() { return FTag; }
    TSWFObjectList& ControlTags() { return FTag.ControlTags; }
    uint16_t FrameCount() const { return FTag.FrameCount; }
    int CurrentFrame() const { return FCurrentFrame; }
    int MaxDepth() const { return FMaxDepth; }
    std::string FrameLabel;  // pending; written at the next ShowFrame

    // Places Obj in the sprite; a definition standing behind the sprite in the movie moves ahead of it.
    TFlashPlaceObject* PlaceObject(TFlashVisualObject* Obj, uint16_t Depth);
    void ShowFrame(int Count = 1);
    TFlashActionScript& FrameActions();
    TFlashActionScript& InitActions();
    bool HasInitActions() const { return FInitActions != nullptr; }
    // The sprite's stream sound (not looping), written only while StreamSoundOn is set.
    TFlashSound& StreamSound();
    bool StreamSoundOn = false;
    template <class T>
    T* AddTag(std::unique_ptr<T> Obj) {
        T* p = Obj.get();
        InsertTag(std::move(Obj));
        return p;
    }

    void SetCharacterId(uint16_t ID) override;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override;
    void WriteToStream(TBitsEngine& BE) override;
    void CollectReferences(std::vector<TFlashObject*>& Out) const override;

private:
    void InsertTag(std::unique_ptr<TBasedSWFObject> Obj);
    TSWFDefineSprite FTag;
    std::unique_ptr<TFlashActionScript> FFrameActions;
    std::unique_ptr<TFlashActionScript> FInitActions;
    int FCurrentFrame = -1;
    int FMaxDepth = 0;
    int FInsertPosition = -1;
    std::unique_ptr<TFlashSound> FStreamSound;
};
