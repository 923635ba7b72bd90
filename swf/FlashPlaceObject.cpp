/*
 * Puts a character on a timeline by filling a single place tag, FTag, which the setters change and
 * WriteToStream finally emits. Positions are converted from movie units to the tag's units on the
 * way in. The tag's form and the minimum version are worked out from its current contents when
 * asked for, so properties may be set in any order before writing.
 */
#include "swf/FlashPlaceObject.h"

#include <numbers>

#include "swf/FlashMovie.h"
#include "swf/FlashSprite.h"

// The placed character is referred to, not owned, and its id is copied now, so it must be numbered
// beforehand. Only a sprite gets a script, which writes into FList; the list is therefore created
// first.
TFlashPlaceObject::TFlashPlaceObject(TFlashMovie* Owner, uint16_t Depth, TFlashVisualObject* Obj)
    : TFlashObject(Owner), FPlaced(Obj) {
    FTag.Depth = Depth;
    if (Obj) FTag.SetCharacterId(Obj->GetCharacterId());
    if (dynamic_cast<TFlashSprite*>(Obj)) {
        FList = std::make_unique<TSWFActionList>();
        FScript = std::make_unique<TFlashActionScript>(Owner, FList.get());
    }
}

int32_t TFlashPlaceObject::MovieUnit() const { return FOwner ? FOwner->UnitFactor() : 1; }

void TFlashPlaceObject::SetPosition(int32_t X, int32_t Y) {
    // A zero position needs no matrix, so none is created. A move tag still writes it, because
    // without a matrix the character would stay where it was.
    if (X == 0 && Y == 0 && !FTag.HasMatrix && !FTag.Move) return;
    int32_t u = MovieUnit();
    int32_t ox = FPlaced ? FPlaced->PlacementOffsetX : 0;
    int32_t oy = FPlaced ? FPlaced->PlacementOffsetY : 0;
    // Offsets are added unscaled: X = 10, unit 20 and offset 5 give 205. SetTranslate leaves the
    // offsets out.
    FTag.Matrix().SetTranslate(ox + X * u, oy + Y * u);
}

void TFlashPlaceObject::SetTranslate(int32_t X, int32_t Y) {
    if (X == 0 && Y == 0 && !FTag.HasMatrix && !FTag.Move) return;
    FTag.Matrix().SetTranslate(X * MovieUnit(), Y * MovieUnit());
}

TSWFFilter* TFlashPlaceObject::FindFilter(uint8_t FilterID) {
    TSWFFilterList& list = FTag.FilterList();
    for (size_t i = 0; i < list.Count(); ++i)
        if (list.Filter(i)->FilterID == FilterID) return list.Filter(i);
    return nullptr;
}

// An existing shadow is returned untouched; the movie's defaults are applied only to a new one.
// They are converted on the way: 45 degrees to about 0.785 radians, strength 100 to 1.0, quality 0
// to one pass.
TSWFDropShadowFilter* TFlashPlaceObject::ShadowFilter() {
    if (auto* f = FindFilter(0)) return static_cast<TSWFDropShadowFilter*>(f);
    auto* f = static_cast<TSWFDropShadowFilter*>(FTag.FilterList().AddFilter(0));
    if (FOwner) {
        TFlashFilterSettings& s = FOwner->FilterSettings();
        f->BlurX = s.BlurX;
        f->BlurY = s.BlurY;
        f->Distance = s.Distance;
        f->Angle = s.Angle * std::numbers::pi / 180.0;
        f->Color.SetRGBA(s.Color.RGBA());
        f->Strength = s.Strength / 100.0;
        f->InnerShadow = s.InnerShadow;
        f->Knockout = s.Knockout;
        f->Passes = static_cast<uint8_t>(s.Quality + 1);
        f->CompositeSource = !s.HideObject;
    }
    return f;
}

TSWFClipActionRecord* TFlashPlaceObject::AddClipAction(uint32_t Events) {
    return FTag.ClipActions().AddActions(Events, 0);
}

// A record can hold several events, so actions added to the one returned may also run for its
// other events. An event without a bit gives nullptr even with Create.
TSWFClipActionRecord* TFlashPlaceObject::FindClipAction(int Event, bool Create) {
    if (!FScript) return nullptr;
    uint32_t bit = ClipEventBit(Event);
    if (TSWFClipActions* c = FTag.PeekClipActions(); c && bit)
        for (auto& r : c->Records)
            if (r->EventFlags & bit) return r.get();
    return Create && bit ? AddClipAction(bit) : nullptr;
}

bool TFlashPlaceObject::WritesPlaceObject3() const {
    // Blend modes 0 and 1 both mean normal, so neither needs the newer tag.
    return (FTag.HasBlendMode && FTag.BlendMode > 1) || FTag.HasFilterList || FTag.CacheAsBitmap;
}

// The source's owner is taken only when this object has none. The placed character is shared, and
// script actions are copied only when both sides have a script.
void TFlashPlaceObject::Assign(const TBasedSWFObject& Source) {
    auto& s = SourceAs<TFlashPlaceObject>(Source);
    if (!FOwner) SetOwner(s.Owner());
    FTag.Assign(s.FTag);
    FPlaced = s.FPlaced;
    if (FScript && s.FScript) CopyActionList(s.FScript->Actions(), FScript->Actions());
}

int TFlashPlaceObject::MinVersion() const {
    if (WritesPlaceObject3()) return 8;
    // Clip actions of this tag are written in the 32-bit event layout, which needs version 6.
    if (FTag.HasClipActions()) return 6;
    return 3;
}

void TFlashPlaceObject::WriteToStream(TBitsEngine& BE) {
    bool po3 = WritesPlaceObject3();
    FTag.Suppress = !po3;
    // 70 is PlaceObject3 and 26 is PlaceObject2.
    FTag.TagID = po3 ? 70 : 26;
    FTag.WriteToStream(BE);
}

void TFlashPlaceObject::CollectReferences(std::vector<TFlashObject*>& Out) const {
    if (FPlaced) Out.push_back(FPlaced);
}
