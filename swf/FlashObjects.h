#pragma once
#include <cstdint>
#include <vector>

#include "swf/SWFObjects.h"

class TFlashMovie;

// A movie-level object: it refers to the movie it belongs to.
class TFlashObject : public TBasedSWFObject {
public:
    explicit TFlashObject(TFlashMovie* Owner = nullptr) : FOwner(Owner) {}
    TFlashMovie* Owner() const { return FOwner; }
    void SetOwner(TFlashMovie* M) {
        FOwner = M;
        OwnerChanged();
    }
    virtual void OwnerChanged() {}
    // Characters this object's definition uses (fill bitmaps, fonts, record characters, sprite contents).
    virtual void CollectReferences(std::vector<TFlashObject*>& Out) const {}
    // Bitmaps, sounds and fonts: what MoveResource moves.
    virtual bool IsMediaResource() const { return false; }
    void Assign(const TBasedSWFObject& Source) override {}
    int LibraryLevel() const override { return 1; }

protected:
    TFlashMovie* FOwner;
};

// A movie object with a character id.
class TFlashIDObject : public TFlashObject {
public:
    using TFlashObject::TFlashObject;
    virtual uint16_t GetCharacterId() const { return FCharacterId; }
    virtual void SetCharacterId(uint16_t ID) { FCharacterId = ID; }
    void Assign(const TBasedSWFObject& Source) override;

private:
    uint16_t FCharacterId = 0;
};

// Base of the placeable characters (shape, sprite, text, button).
class TFlashVisualObject : public TFlashIDObject {
public:
    using TFlashIDObject::TFlashIDObject;
    bool RawValues = false;  // values given in twips
    int32_t PlacementOffsetX = 0;
    int32_t PlacementOffsetY = 0;
    // 1 with raw values or without a movie, else the movie's unit factor.
    int32_t UnitFactor() const;
    void Assign(const TBasedSWFObject& Source) override;
};

// Movie objects the movie's own list owns; these lists only refer to them.
template <class T>
class TFlashTypedList {
public:
    void Add(T* Item) { FItems.push_back(Item); }
    size_t Count() const { return FItems.size(); }
    T* operator[](size_t I) const { return FItems[I]; }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<T*> FItems;
};

class TFlashButton;
class TFlashFont;
class TFlashImage;
class TFlashShape;
class TFlashSound;
class TFlashSprite;
class TFlashText;
using TFlashObjectList = TFlashTypedList<TFlashObject>;
using TFlashButtonList = TFlashTypedList<TFlashButton>;
using TFlashFontList = TFlashTypedList<TFlashFont>;
using TFlashImageList = TFlashTypedList<TFlashImage>;
using TFlashShapeList = TFlashTypedList<TFlashShape>;
using TFlashSoundList = TFlashTypedList<TFlashSound>;
using TFlashSpriteList = TFlashTypedList<TFlashSprite>;
using TFlashTextList = TFlashTypedList<TFlashText>;
