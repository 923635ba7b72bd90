#pragma once
#include <memory>
#include <string>

#include "swf/DisplayListTags.h"
#include "swf/FlashActionScript.h"
#include "swf/FlashObjects.h"

// A character put on a timeline at a depth; written as PlaceObject2 or PlaceObject3.
class TFlashPlaceObject : public TFlashObject {
public:
    TFlashPlaceObject(TFlashMovie* Owner, uint16_t Depth, TFlashVisualObject* Obj);

    TSWFPlaceObject3& PlaceObjectTag() { return FTag; }
    const TSWFPlaceObject3& PlaceObjectTag() const { return FTag; }
    TFlashVisualObject* PlacedObject() const { return FPlaced; }
    uint16_t PlacedCharacterId() const { return FTag.CharacterId; }
    // The script of a placed sprite (nullptr for other characters).
    TFlashActionScript* SpriteScript() const { return FScript.get(); }

    void SetName(const std::string& Name) { FTag.SetName(Name); }
    void SetPosition(int32_t X, int32_t Y);
    void SetTranslate(int32_t X, int32_t Y);
    void SetScale(double SX, double SY) { FTag.Matrix().SetScale(SX, SY); }
    void SetRotate(double Degrees) { FTag.Matrix().SetRotate(Degrees); }
    void SetClipDepth(uint16_t Depth) { FTag.SetClipDepth(Depth); }
    void SetRatio(uint16_t Ratio) { FTag.SetRatio(Ratio); }
    void SetMove(bool Move) { FTag.Move = Move; }
    bool IsMove() const { return FTag.Move; }
    void SetBlendMode(uint8_t Mode) { FTag.SetBlendMode(Mode); }
    void SetCacheAsBitmap(bool V) { FTag.CacheAsBitmap = V; }
    bool CacheAsBitmap() const { return FTag.CacheAsBitmap; }
    TSWFColorTransform& ColorTransform() { return FTag.ColorTransform(); }
    // The first filter with that id, or nullptr; the request creates the filter list.
    TSWFFilter* FindFilter(uint8_t FilterID);
    // Found or added; a new one takes the movie's drop-shadow defaults.
    TSWFDropShadowFilter* ShadowFilter();
    TSWFClipActionRecord* AddClipAction(uint32_t Events);
    // Only for a placed sprite: the first record holding the event, created on request.
    TSWFClipActionRecord* FindClipAction(int Event, bool Create);

    // Written as PlaceObject3 when blend mode above 1, a filter list or cache-as-bitmap.
    bool WritesPlaceObject3() const;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override;
    void WriteToStream(TBitsEngine& BE) override;
    void CollectReferences(std::vector<TFlashObject*>& Out) const override;

private:
    int32_t MovieUnit() const;
    TSWFPlaceObject3 FTag;
    TFlashVisualObject* FPlaced;
    std::unique_ptr<TSWFActionList> FList;
    std::unique_ptr<TFlashActionScript> FScript;
};
