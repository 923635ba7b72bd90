/*
 * Declares the display list tags, the clip event records and the filters they carry. Each tag
 * constructor sets its TagID, and ReadFromStream and WriteTagBody handle the body. Optional parts
 * of a placement pair a value with a Has flag, and it is the flag that decides whether the value
 * is written, so the setters and creating accessors are the usual way to change them. Matrices,
 * colour transforms, clip actions and filters that are created on demand belong to the tag through
 * unique_ptr.
 */
#pragma once
#include <memory>
#include <vector>

#include "swf/ActionRecords.h"
#include "swf/ControlTags.h"

// Has no fields of its own, so the constructor only has to set the tag number.
class TSWFShowFrame : public TSWFObject {
public:
    TSWFShowFrame() { TagID = 1; }
};

// Names both the character and the depth to remove, in that order in the stream.
class TSWFRemoveObject : public TSWFObject {
public:
    TSWFRemoveObject() { TagID = 5; }
    uint16_t CharacterID = 0, Depth = 0;
    void Assign(const TBasedSWFObject& Source) override;
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

// Needs the depth alone, since a depth holds at most one character.
class TSWFRemoveObject2 : public TSWFObject {
public:
    TSWFRemoveObject2() { TagID = 28; }
    uint16_t Depth = 0;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 3; }
    void ReadFromStream(TBitsEngine& BE) override { Depth = BE.ReadWord(); }
    void WriteTagBody(TBitsEngine& BE) override { BE.WriteWord(Depth); }
};

// Clip event numbers of the event sets.
enum TSWFClipEvent {
    ceKeyUp,
    ceKeyDown,
    ceMouseUp,
    ceMouseDown,
    ceMouseMove,
    ceUnload,
    ceEnterFrame,
    ceLoad,
    ceDragOver,
    ceRollOut,
    ceRollOver,
    ceReleaseOutside,
    ceRelease,
    cePress,
    ceInitialize,
    ceData,
    ceConstruct,
    ceKeyPress,
    ceDragOut
};
// The range check avoids a shift by a negative count or by 32 and more, which C++ leaves
// undefined. Such an event gives 0 and so matches no set; ceKeyPress gives 1 << 17 = 0x20000.
constexpr uint32_t ClipEventBit(int Event) { return Event >= 0 && Event < 32 ? 1u << Event : 0; }

// The actions of one clip event record: the record is itself the action list.
class TSWFClipActionRecord : public TSWFActionList {
public:
    uint32_t EventFlags = 0;
    uint8_t KeyCode = 0;
    // Prefer this to setting KeyCode directly, since it also keeps the key press bit in EventFlags
    // right.
    void SetKeyCode(uint8_t Key);
    TSWFActionList& Actions() { return *this; }
};

// Owns the event records of one placement. A record's address stays the same while others are
// added, because the vector holds pointers.
class TSWFClipActions {
public:
    // Filled by AddActions, Assign and Read. It is not refreshed when a record's EventFlags change
    // later.
    uint32_t AllEventFlags = 0;
    std::vector<std::unique_ptr<TSWFClipActionRecord>> Records;
    TSWFClipActionRecord* AddActions(uint32_t Events, uint8_t KeyCode);
    void Assign(const TSWFClipActions& Source);
    void Write(TBitsEngine& BE, int Version);
    // Version must be the one the data was written with, as it selects 16 or 32 bit event sets.
    // Without ParseActions, the code of a record is kept as a single block of bytes.
    void Read(TBitsEngine& BE, int Version, bool ParseActions);
};

// Base of the filters. FilterID identifies the class in the stream and is set by each constructor,
// with derived constructors replacing the base's value.
class TSWFFilter {
public:
    virtual ~TSWFFilter() = default;
    uint8_t FilterID = 0;
    virtual void Assign(const TSWFFilter& Source) = 0;
    virtual void Read(TBitsEngine& BE) = 0;
    virtual void Write(TBitsEngine& BE) = 0;
};

class TSWFBlurFilter : public TSWFFilter {
public:
    TSWFBlurFilter() { FilterID = 1; }
    double BlurX = 0, BlurY = 0;
    // Not a full byte in the stream: up to 31 here and in the shadow and glow filters, up to 15 in
    // the bevel and gradient filters.
    uint8_t Passes = 1;
    void Assign(const TSWFFilter& Source) override;
    void Read(TBitsEngine& BE) override;
    void Write(TBitsEngine& BE) override;
};

// Derives from the blur filter to share its sizes and pass count; the stream layout is its own.
class TSWFDropShadowFilter : public TSWFBlurFilter {
public:
    TSWFDropShadowFilter() {
        FilterID = 0;
        Color.SetRGBA(0xFF000000);
    }
    TSWFRGBA Color{true};
    double Angle = 0, Distance = 0, Strength = 0;  // angle in radians
    bool InnerShadow = false, Knockout = false, CompositeSource = true;
    void Assign(const TSWFFilter& Source) override;
    void Read(TBitsEngine& BE) override;
    void Write(TBitsEngine& BE) override;
};

class TSWFGlowFilter : public TSWFBlurFilter {
public:
    TSWFGlowFilter() {
        FilterID = 2;
        Color.SetRGBA(0);
    }
    TSWFRGBA Color{true};
    double Strength = 0;
    bool InnerGlow = false, Knockout = false, CompositeSource = true;
    void Assign(const TSWFFilter& Source) override;
    void Read(TBitsEngine& BE) override;
    void Write(TBitsEngine& BE) override;
};

class TSWFBevelFilter : public TSWFBlurFilter {
public:
    TSWFBevelFilter() {
        FilterID = 3;
        ShadowColor.SetRGBA(0);
        HighlightColor.SetRGBA(0);
    }
    TSWFRGBA ShadowColor{true}, HighlightColor{true};
    double Angle = 0, Distance = 0, Strength = 0;
    bool InnerShadow = false, Knockout = false, OnTop = false, CompositeSource = true;
    void Assign(const TSWFFilter& Source) override;
    void Read(TBitsEngine& BE) override;
    void Write(TBitsEngine& BE) override;
};

// Holds up to kMaxColors colours with a ratio each in fixed arrays, of which the first NumColors()
// are in use.
class TSWFGradientGlowFilter : public TSWFBlurFilter {
public:
    static constexpr int kMaxColors = 15;
    TSWFGradientGlowFilter();
    int NumColors() const { return FNumColors; }
    // Also sets the ratio at that position to 255.
    void SetNumColors(int N);
    uint32_t Colors[kMaxColors];  // packed RGBA
    // Position of each colour on a scale from 0 to 255.
    uint8_t Ratios[kMaxColors];
    double Angle = 0, Distance = 0, Strength = 0;
    bool InnerShadow = false, Knockout = false, OnTop = false, CompositeSource = true;
    void Assign(const TSWFFilter& Source) override;
    void Read(TBitsEngine& BE) override;
    void Write(TBitsEngine& BE) override;

private:
    // Private, so that SetNumColors and Read can keep it between 0 and kMaxColors; Write loops
    // over the arrays by it without a check.
    int FNumColors = 2;
};

// Has the same fields and the same stream layout as the gradient glow, so only the id differs.
class TSWFGradientBevelFilter : public TSWFGradientGlowFilter {
public:
    TSWFGradientBevelFilter() { FilterID = 7; }
};

class TSWFConvolutionFilter : public TSWFFilter {
public:
    TSWFConvolutionFilter() { FilterID = 5; }
    uint8_t MatrixX = 0, MatrixY = 0;
    float Divisor = 0, Bias = 0;
    // May be shorter or longer than that; Write goes by the dimensions, fills up with zeros and
    // ignores the surplus.
    std::vector<float> Matrix;  // MatrixX * MatrixY values
    TSWFRGBA DefaultColor{true};
    bool Clamp = false, PreserveAlpha = false;
    void Assign(const TSWFFilter& Source) override;
    void Read(TBitsEngine& BE) override;
    void Write(TBitsEngine& BE) override;
};

class TSWFColorMatrixFilter : public TSWFFilter {
public:
    TSWFColorMatrixFilter() { FilterID = 6; }
    float Matrix[20] = {};
    void Assign(const TSWFFilter& Source) override;
    void Read(TBitsEngine& BE) override;
    void Write(TBitsEngine& BE) override;
};

// Owns the filters and keeps their order, which is also the order in the stream.
class TSWFFilterList {
public:
    // A new filter of the class for the id, appended; nullptr for an unknown id.
    TSWFFilter* AddFilter(uint8_t ID);
    // The index is not checked, so it must be below Count().
    TSWFFilter* Filter(size_t I) const { return FItems[I].get(); }
    size_t Count() const { return FItems.size(); }
    void Assign(const TSWFFilterList& Source);
    void Read(TBitsEngine& BE);
    void Write(TBitsEngine& BE);

private:
    std::vector<std::unique_ptr<TSWFFilter>> FItems;
};

class TSWFBasedPlaceObject : public TSWFObject {
public:
    uint16_t CharacterId = 0, Depth = 0;
    // Virtual so that code holding only the base class also sets HasCharacter on the newer tags.
    virtual void SetCharacterId(uint16_t ID) { CharacterId = ID; }
    void Assign(const TBasedSWFObject& Source) override;
};

class TSWFPlaceObject : public TSWFBasedPlaceObject {
public:
    TSWFPlaceObject() { TagID = 4; }
    TSWFColorTransform ColorTransform;  // without alpha
    TSWFMatrix Matrix;
    bool HasColorTransform = false;
    // The transform is written when it was read or asked for by the flag, and also when it has add
    // or multiply terms, so a caller need not set the flag after filling it.
    bool WritesColorTransform() const { return HasColorTransform || ColorTransform.HasAdd || ColorTransform.HasMult; }
    void Assign(const TBasedSWFObject& Source) override;
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

class TSWFPlaceObject2 : public TSWFBasedPlaceObject {
public:
    TSWFPlaceObject2() { TagID = 26; }
    bool HasCharacter = false, HasClipDepth = false, HasColorTransform = false, HasMatrix = false, HasName = false,
         HasRatio = false, Move = false;
    uint16_t ClipDepth = 0, Ratio = 0;
    std::string Name;
    // Selects the layout of the clip actions when reading and writing. Set it to 6 or more before
    // using the events that exist only in the wide sets; WriteTagBody raises it to MinVersion() if
    // it is lower.
    uint8_t ClipActionVersion = 3;
    bool ParseActions = true;

    void SetCharacterId(uint16_t ID) override {
        CharacterId = ID;
        HasCharacter = true;
    }
    void SetClipDepth(uint16_t V) {
        ClipDepth = V;
        HasClipDepth = true;
    }
    void SetRatio(uint16_t V) {
        Ratio = V;
        HasRatio = true;
    }
    void SetName(const std::string& V) {
        Name = V;
        // An empty name leaves the flag as it was, so this call does not remove a name that was
        // set before.
        if (!V.empty()) HasName = true;
    }
    // Created on first request; every request sets the matching flag.
    TSWFMatrix& Matrix();
    TSWFColorTransform& ColorTransform();
    TSWFClipActions& ClipActions();
    // Read-only looks that create nothing.
    TSWFMatrix* PeekMatrix() const { return FMatrix.get(); }
    TSWFColorTransform* PeekColorTransform() const { return FColorTransform.get(); }
    TSWFClipActions* PeekClipActions() const { return FClipActions.get(); }
    bool HasClipActions() const { return FClipActions && !FClipActions->Records.empty(); }

    int MinVersion() const override;
    void Assign(const TBasedSWFObject& Source) override;
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;

protected:
    // Called at three fixed places: after the first flag byte, after the depth, and after the clip
    // depth but before the clip actions. They do nothing for this tag. A derived tag must override
    // the read and write hook of a place together, or the two directions no longer match.
    virtual void ReadAfterFlags(TBitsEngine& BE) {}
    virtual void ReadAfterDepth(TBitsEngine& BE) {}
    virtual void ReadAfterClipDepth(TBitsEngine& BE) {}
    virtual void WriteAfterFlags(TBitsEngine& BE) {}
    virtual void WriteAfterDepth(TBitsEngine& BE) {}
    virtual void WriteAfterClipDepth(TBitsEngine& BE) {}

private:
    std::unique_ptr<TSWFMatrix> FMatrix;
    std::unique_ptr<TSWFColorTransform> FColorTransform;
    std::unique_ptr<TSWFClipActions> FClipActions;
};

// Extends the previous tag only through its hooks; the common fields are still read and written by
// the base class.
class TSWFPlaceObject3 : public TSWFPlaceObject2 {
public:
    TSWFPlaceObject3() {
        TagID = 70;
        // From version 8 on, this tag's clip actions use the wide event sets by default.
        ClipActionVersion = 8;
    }
    uint8_t BlendMode = 0;
    bool HasBlendMode = false;
    bool CacheAsBitmap = false;
    bool HasImage = false;
    bool HasClassName = false;
    bool HasFilterList = false;
    std::string ClassName;
    // Silences the three write hooks together, so that no flag announces a part that is then left
    // out. Reading does not look at it.
    bool Suppress = false;  // written without the parts of this tag

    void SetBlendMode(uint8_t V) {
        BlendMode = V;
        HasBlendMode = true;
    }
    void SetClassName(const std::string& V) {
        ClassName = V;
        if (!V.empty()) HasClassName = true;
    }
    TSWFFilterList& FilterList();
    // For looking without side effects: FilterList() would create the list and set HasFilterList.
    TSWFFilterList* PeekFilterList() const { return FFilters.get(); }
    // Image and class name placements need version 9, the other additions version 8. Clip actions
    // do not raise this, unlike in the base class.
    int MinVersion() const override { return (HasImage || HasClassName) ? 9 : 8; }
    void Assign(const TBasedSWFObject& Source) override;

protected:
    void ReadAfterFlags(TBitsEngine& BE) override;
    void ReadAfterDepth(TBitsEngine& BE) override;
    void ReadAfterClipDepth(TBitsEngine& BE) override;
    void WriteAfterFlags(TBitsEngine& BE) override;
    void WriteAfterDepth(TBitsEngine& BE) override;
    void WriteAfterClipDepth(TBitsEngine& BE) override;

private:
    std::unique_ptr<TSWFFilterList> FFilters;
};
