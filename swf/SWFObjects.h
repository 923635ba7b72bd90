/*
 * Defines the base classes of all tags and the small value types their fields use. Objects are
 * held in lists by their root type; LibraryLevel tells which entries are tags and may be cast down
 * to TSWFObject. Writing runs from the base WriteToStream into the virtual WriteTagBody, so a tag
 * class supplies just its body and the base adds the header. The value types guard their own
 * rules, such as ordered bounds and clamped terms, and exchange plain records with the bit engine.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "swf/BitsEngine.h"

// Root of every record, tag and movie-level object.
class TBasedSWFObject {
public:
    virtual ~TBasedSWFObject() = default;
    virtual void Assign(const TBasedSWFObject& Source) = 0;
    virtual void CopyFrom(const TBasedSWFObject& Source) { Assign(Source); }
    // Check this before a static_cast from the root type to TSWFObject.
    virtual int LibraryLevel() const = 0;  // 0 tag, 1 movie object
    virtual int MinVersion() const { return 1; }
    virtual void WriteToStream(TBitsEngine& BE) = 0;
};

using TSWFObjectList = std::vector<std::unique_ptr<TBasedSWFObject>>;

// Base of every tag.
class TSWFObject : public TBasedSWFObject {
public:
    // Updated by WriteToStream, so after edits it is out of date until the tag is written again.
    uint32_t BodySize = 0;
    uint16_t TagID = 0;

    void Assign(const TBasedSWFObject& Source) override;
    int LibraryLevel() const override { return 0; }
    void WriteToStream(TBitsEngine& BE) override;
    // A tag class that overrides neither of these two methods reads nothing and is written with an
    // empty body.
    virtual void ReadFromStream(TBitsEngine& BE) {}
    virtual void WriteTagBody(TBitsEngine& BE) {}
};

// A tag whose body is already in a stream; Length 0 means the stream's whole size.
void WriteRawTag(TStream& Target, uint16_t Code, TStream& Body, int64_t Length);
// Header of a tag: UI16 code and length, long form with UI32 length.
void WriteTagHeader(TStream& Target, uint16_t Code, uint32_t Length, bool Long);

// Keeps XMin <= XMax and YMin <= YMax after every change by swapping the pair when needed.
class TSWFRect {
public:
    TSWFRect() = default;
    TSWFRect(int32_t XMin, int32_t XMax, int32_t YMin, int32_t YMax) { SetRect(XMin, XMax, YMin, YMax); }
    int32_t XMin() const { return R.XMin; }
    int32_t XMax() const { return R.XMax; }
    int32_t YMin() const { return R.YMin; }
    int32_t YMax() const { return R.YMax; }
    // A single setter can move the other bound as well: on a range of 0 to 10, SetXMin(20) leaves
    // 10 to 20. Use SetRect to move both ends at once.
    void SetXMin(int32_t V) {
        R.XMin = V;
        NormX();
    }
    void SetXMax(int32_t V) {
        R.XMax = V;
        NormX();
    }
    void SetYMin(int32_t V) {
        R.YMin = V;
        NormY();
    }
    void SetYMax(int32_t V) {
        R.YMax = V;
        NormY();
    }
    void SetRect(int32_t XMin, int32_t XMax, int32_t YMin, int32_t YMax);
    void SetRect(const TRect& S) { SetRect(S.Left, S.Right, S.Top, S.Bottom); }
    TRect GetRect() const { return {R.XMin, R.YMin, R.XMax, R.YMax}; }
    const TSWFRectRec& Rec() const { return R; }
    void SetRec(const TSWFRectRec& S) { SetRect(S.XMin, S.XMax, S.YMin, S.YMax); }
    // Copies without normalising, since the source already keeps its bounds in order.
    void Assign(const TSWFRect& S) { R = S.R; }

private:
    void NormX() {
        if (R.XMax < R.XMin) std::swap(R.XMin, R.XMax);
    }
    void NormY() {
        if (R.YMax < R.YMin) std::swap(R.YMin, R.YMax);
    }
    TSWFRectRec R;
};

class TSWFRGB {
public:
    TSWFRGB() = default;
    virtual ~TSWFRGB() = default;
    uint8_t R = 0, G = 0, B = 0;
    virtual void SetRGB(uint32_t Color);
    // Calls the virtual SetRGB, so a derived class decides what happens to its extra channel.
    virtual void Assign(const TSWFRGB& Source) { SetRGB(Source.RGB()); }
    // Red sits in the lowest byte: R=1, G=2, B=3 gives 0x030201.
    uint32_t RGB() const { return R | (G << 8) | (B << 16); }
    TSWFRGBRec RGBRec() const { return {R, G, B}; }
};

class TSWFRGBA : public TSWFRGB {
public:
    explicit TSWFRGBA(bool HasAlpha = false) : FHasAlpha(HasAlpha) {}
    uint8_t A() const { return FA; }
    void SetA(uint8_t V) {
        FA = V;
        // An alpha below 255 forces the flag on, but 255 does not clear it, so a colour declared
        // with alpha stays so when opaque.
        if (V != 255) FHasAlpha = true;
    }
    bool HasAlpha() const { return FHasAlpha; }
    void SetHasAlpha(bool V) {
        FHasAlpha = V;
        // Dropping the flag also resets alpha, so no hidden transparency is left behind.
        if (!V) FA = 255;
    }
    void SetRGB(uint32_t Color) override;
    void Assign(const TSWFRGB& Source) override;
    void SetRGBA(uint32_t Color);
    // The cast comes before the shift because FA would otherwise be promoted to int, and a value
    // of 128 or more would reach its sign bit.
    uint32_t RGBA() const { return RGB() | (static_cast<uint32_t>(FA) << 24); }

private:
    uint8_t FA = 255;
    bool FHasAlpha;
};

// Add terms lie within -255 to 255 and multipliers within 0 to 256. The flags say which group
// counts; the numbers alone do not.
class TSWFColorTransform {
public:
    int32_t RedAdd() const { return FAdd[0]; }
    int32_t GreenAdd() const { return FAdd[1]; }
    int32_t BlueAdd() const { return FAdd[2]; }
    int32_t AlphaAdd() const { return FAdd[3]; }
    int32_t RedMult() const { return FMult[0]; }
    int32_t GreenMult() const { return FMult[1]; }
    int32_t BlueMult() const { return FMult[2]; }
    int32_t AlphaMult() const { return FMult[3]; }
    void SetRedAddTerm(int32_t V) { SetAdd(0, V); }
    void SetGreenAddTerm(int32_t V) { SetAdd(1, V); }
    void SetBlueAddTerm(int32_t V) { SetAdd(2, V); }
    void SetAlphaAddTerm(int32_t V) {
        SetAdd(3, V);
        // Raised by either alpha setter, and lowered again only by SetRec or a direct write to the
        // field.
        HasAlpha = true;
    }
    void SetRedMultTerm(int32_t V) { SetMult(0, V); }
    void SetGreenMultTerm(int32_t V) { SetMult(1, V); }
    void SetBlueMultTerm(int32_t V) { SetMult(2, V); }
    void SetAlphaMultTerm(int32_t V) {
        SetMult(3, V);
        HasAlpha = true;
    }
    bool HasAdd = false, HasMult = false, HasAlpha = false;

    TSWFColorTransformRec Rec() const;
    void SetRec(const TSWFColorTransformRec& S);
    void Assign(const TSWFColorTransform& S) { SetRec(S.Rec()); }

private:
    void SetAdd(int i, int32_t V);
    void SetMult(int i, int32_t V);
    // Both arrays are indexed red, green, blue, alpha.
    int32_t FAdd[4] = {0, 0, 0, 0};
    int32_t FMult[4] = {0, 0, 0, 0};
};

class TSWFMatrix {
public:
    // While a flag is false its pair is not in effect: HasScale false means a scale of 1 although
    // the fields hold 0.
    bool HasScale = false, HasRotate = false;
    int32_t ScaleX = 0, ScaleY = 0, RotateSkew0 = 0, RotateSkew1 = 0;
    int32_t TranslateX = 0, TranslateY = 0;

    void SetScale(double SX, double SY);
    // The flag covers both axes, so ScaleY takes effect too and needs a value of its own.
    void SetScaleX(double V) {
        ScaleX = FloatToFixed(V);
        HasScale = true;
    }
    void SetScaleY(double V) {
        ScaleY = FloatToFixed(V);
        HasScale = true;
    }
    void SetSkew(double First, double Second);
    // Translation has no flag, as it is part of every matrix, and is kept as integers, not fixed
    // point.
    void SetTranslate(int32_t X, int32_t Y) {
        TranslateX = X;
        TranslateY = Y;
    }
    void SetRotate(double Degrees);
    double GetScaleX() const { return FixedToFloat(ScaleX); }
    double GetScaleY() const { return FixedToFloat(ScaleY); }
    double GetSkew0() const { return FixedToFloat(RotateSkew0); }
    double GetSkew1() const { return FixedToFloat(RotateSkew1); }
    TSWFMatrixRec Rec() const;
    void SetRec(const TSWFMatrixRec& S);
    void Assign(const TSWFMatrix& S) { *this = S; }
};
