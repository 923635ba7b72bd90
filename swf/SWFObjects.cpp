/*
 * Turns tags into bytes and implements the basic value types they are made of. A tag writes its
 * body into memory first, and the size found there decides between a short and a long header. The
 * rectangle, colour, colour transform and matrix types convert to and from plain records or packed
 * integers, which the bit engine reads and writes. Their setters keep values in range and raise
 * the presence flags.
 */
#include "swf/SWFObjects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Leaves TagID alone, so assigning between tag classes does not change what the target is written
// as.
void TSWFObject::Assign(const TBasedSWFObject& Source) {
    if (auto* s = dynamic_cast<const TSWFObject*>(&Source)) BodySize = s->BodySize;
}

void WriteTagHeader(TStream& Target, uint16_t Code, uint32_t Length, bool Long) {
    TBitsEngine be(&Target);
    if (Long) {
        // Low six bits all set mark the long form: code 9 gives 0x027F, followed by four length
        // bytes.
        be.WriteWord(static_cast<uint16_t>((Code << 6) | 0x3F));
        be.WriteDWord(Length);
    } else {
        // Length must be below 63 here, or it would read as the long marker or spill into the
        // code. Code 9 with 3 bytes gives 0x0243.
        be.WriteWord(static_cast<uint16_t>((Code << 6) | Length));
    }
}

void TSWFObject::WriteToStream(TBitsEngine& BE) {
    BE.FlushLastByte();
    // Codes 0 and 1, End and ShowFrame, have no body, so WriteTagBody is not even called.
    if (TagID == 0 || TagID == 1) {
        BodySize = 0;
        WriteTagHeader(*BE.BitsStream, TagID, 0, false);
        return;
    }
    // The header precedes the body but holds its length, so the body is built in a buffer of its
    // own. It also starts byte-aligned that way.
    TMemoryStream body;
    TBitsEngine inner(&body);
    WriteTagBody(inner);
    inner.FlushLastByte();
    BodySize = static_cast<uint32_t>(body.Size());
    // 63 is the long-form marker, so 62 is the longest short body. The listed codes take the long
    // form at any size.
    bool isLong = BodySize >= 63 || TagID == 19 || TagID == 20 || TagID == 36 || TagID == 60;
    WriteTagHeader(*BE.BitsStream, TagID, BodySize, isLong);
    if (BodySize > 0) BE.BitsStream->Write(body.Memory(), body.Bytes().size());
}

void WriteRawTag(TStream& Target, uint16_t Code, TStream& Body, int64_t Length) {
    // With a length given, copying starts at the current position of Body instead of its
    // beginning.
    if (Length == 0) {
        Length = Body.Size();
        Body.SetPosition(0);
    }
    bool isLong = Length > 62 || Code == 20 || Code == 36 || Code == 60;
    WriteTagHeader(Target, Code, static_cast<uint32_t>(Length), isLong);
    if (Length > 0) Target.CopyFrom(Body, Length);
}

void TSWFRect::SetRect(int32_t XMin, int32_t XMax, int32_t YMin, int32_t YMax) {
    R = {XMin, XMax, YMin, YMax};
    NormX();
    NormY();
}

void TSWFRGB::SetRGB(uint32_t Color) {
    R = static_cast<uint8_t>(Color);
    G = static_cast<uint8_t>(Color >> 8);
    B = static_cast<uint8_t>(Color >> 16);
}

void TSWFRGBA::SetRGB(uint32_t Color) {
    TSWFRGB::SetRGB(Color);
    // Setting a colour without alpha makes it opaque; the alpha flag keeps its state.
    SetA(255);
}

void TSWFRGBA::Assign(const TSWFRGB& Source) {
    // The test is on the dynamic type, so alpha survives even when the source is passed as a plain
    // TSWFRGB.
    if (auto* s = dynamic_cast<const TSWFRGBA*>(&Source)) SetRGBA(s->RGBA());
    else SetRGB(Source.RGB());
}

void TSWFRGBA::SetRGBA(uint32_t Color) {
    TSWFRGB::SetRGB(Color);
    SetA(static_cast<uint8_t>(Color >> 24));
}

void TSWFColorTransform::SetAdd(int i, int32_t V) {
    FAdd[i] = std::clamp(V, -255, 255);
    HasAdd = true;
}

void TSWFColorTransform::SetMult(int i, int32_t V) {
    // Multipliers are 8.8 fixed point, so 256 means unchanged; 300 is cut to 256 and -5 to 0.
    FMult[i] = std::clamp(V, 0, 256);
    HasMult = true;
}

TSWFColorTransformRec TSWFColorTransform::Rec() const {
    TSWFColorTransformRec r;
    r.HasAdd = HasAdd;
    r.HasMult = HasMult;
    r.HasAlpha = HasAlpha;
    // The narrowing loses nothing, as the setters keep every term within -255 to 256.
    r.RedAdd = static_cast<int16_t>(FAdd[0]);
    r.GreenAdd = static_cast<int16_t>(FAdd[1]);
    r.BlueAdd = static_cast<int16_t>(FAdd[2]);
    r.AlphaAdd = static_cast<int16_t>(FAdd[3]);
    r.RedMult = static_cast<int16_t>(FMult[0]);
    r.GreenMult = static_cast<int16_t>(FMult[1]);
    r.BlueMult = static_cast<int16_t>(FMult[2]);
    r.AlphaMult = static_cast<int16_t>(FMult[3]);
    return r;
}

void TSWFColorTransform::SetRec(const TSWFColorTransformRec& S) {
    HasAlpha = S.HasAlpha;
    // Going through the setters clamps the incoming terms and raises the flags. An absent group
    // only has its flag cleared, so its old numbers stay but do not count.
    if (S.HasAdd) {
        SetRedAddTerm(S.RedAdd);
        SetGreenAddTerm(S.GreenAdd);
        SetBlueAddTerm(S.BlueAdd);
        if (S.HasAlpha) SetAlphaAddTerm(S.AlphaAdd);
    } else {
        HasAdd = false;
    }
    if (S.HasMult) {
        SetRedMultTerm(S.RedMult);
        SetGreenMultTerm(S.GreenMult);
        SetBlueMultTerm(S.BlueMult);
        if (S.HasAlpha) SetAlphaMultTerm(S.AlphaMult);
    } else {
        HasMult = false;
    }
}

void TSWFMatrix::SetScale(double SX, double SY) {
    ScaleX = FloatToFixed(SX);
    ScaleY = FloatToFixed(SY);
    HasScale = true;
}

void TSWFMatrix::SetSkew(double First, double Second) {
    // The arguments land crosswise: First goes to RotateSkew1 and Second to RotateSkew0.
    RotateSkew1 = FloatToFixed(First);
    RotateSkew0 = FloatToFixed(Second);
    HasRotate = true;
}

void TSWFMatrix::SetRotate(double Degrees) {
    double t = Degrees * std::numbers::pi / 180.0;
    // An absent part counts as identity, though its fields hold 0. All four old values are read
    // before any is overwritten. A fresh matrix turned by 90 gives scales of 0, RotateSkew1 of 1
    // and RotateSkew0 of -1.
    double a = HasScale ? GetScaleX() : 1, d = HasScale ? GetScaleY() : 1;
    double b = HasRotate ? GetSkew0() : 0, c = HasRotate ? GetSkew1() : 0;
    double co = std::cos(t), si = std::sin(t);
    ScaleX = FloatToFixed(co * a + si * b);
    ScaleY = FloatToFixed(co * d - si * c);
    RotateSkew1 = FloatToFixed(si * d + co * c);
    RotateSkew0 = FloatToFixed(-si * a + co * b);
    HasScale = HasRotate = true;
}

TSWFMatrixRec TSWFMatrix::Rec() const {
    // Filled by position, so the order here must follow the field order of TSWFMatrixRec.
    return {HasScale, HasRotate, ScaleX, ScaleY, RotateSkew0, RotateSkew1, TranslateX, TranslateY};
}

void TSWFMatrix::SetRec(const TSWFMatrixRec& S) {
    HasScale = S.HasScale;
    HasRotate = S.HasRotate;
    ScaleX = S.ScaleX;
    ScaleY = S.ScaleY;
    RotateSkew0 = S.RotateSkew0;
    RotateSkew1 = S.RotateSkew1;
    TranslateX = S.TranslateX;
    TranslateY = S.TranslateY;
}
