/*
 * Declares the bit-level reader and writer, the plain records they exchange and the conversions
 * they need. One TBitsEngine keeps a separate partial byte for each direction over a borrowed
 * stream, so bit access and whole-byte access mix correctly only if that partial byte is dealt
 * with at the change. Colours travel as packed 32-bit values or as TSWFRGBRec, and the conversion
 * functions link the two.
 */
#pragma once
#include "base/core/Geometry.h"
#include <cstdint>
#include <string>

#include "swf/SWFStream.h"

// Plain records as the bit writer writes and the bit reader reads them.
struct TSWFRectRec {
    // X comes before Y here, unlike the Left, Top order of TRect; NormalizeSWFRect reorders.
    int32_t XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    bool operator==(const TSWFRectRec&) const = default;
};

struct TSWFMatrixRec {
    // The scale and rotate pairs are written only when their flag is set; the translation is
    // always written.
    bool HasScale = false, HasRotate = false;
    int32_t ScaleX = 0, ScaleY = 0;            // 16.16
    int32_t RotateSkew0 = 0, RotateSkew1 = 0;  // 16.16
    int32_t TranslateX = 0, TranslateY = 0;    // twips
    bool operator==(const TSWFMatrixRec&) const = default;
};

struct TSWFColorTransformRec {
    // HasAlpha is not stored in the stream; it tells the writer to include the alpha values, and
    // the reader sets it from its argument.
    bool HasAdd = false, HasMult = false, HasAlpha = false;
    int16_t RedAdd = 0, GreenAdd = 0, BlueAdd = 0, AlphaAdd = 0;
    int16_t RedMult = 0, GreenMult = 0, BlueMult = 0, AlphaMult = 0;
    bool operator==(const TSWFColorTransformRec&) const = default;
};

// TRect, the system rectangle (Left, Top, Right, Bottom), is the base geometry's.

// Bit counts and fixed point.
uint32_t BitsFor(uint32_t Value);
// Extra is added for non-zero values only; the record writers pass 1 for the sign bit.
uint32_t SignedBitsFor(int64_t Value, uint32_t Extra);
uint32_t MaxMagnitude(int64_t A, int64_t B);
uint32_t MaxMagnitude(int64_t A, int64_t B, int64_t C, int64_t D);
bool CheckBit(uint16_t Value, int Bit);  // Bit 1 = lowest
int32_t FloatToFixed(double Value);      // 16.16, truncated toward zero
double FixedToFloat(int32_t Value);
uint16_t FloatToWordFixed(double Value);  // 8.8
double WordFixedToFloat(uint16_t Value);

// Packed colours: red lowest byte, alpha highest.
struct TSWFRGBRec {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TSWFRGBRec&) const = default;
};
TSWFRGBRec MakeSWFRGB(uint8_t R, uint8_t G, uint8_t B);
uint32_t ResolveSystemColor(uint32_t Color);  // system colour constants (0x80000000 | index)
TSWFRGBRec ColorToSWFRGB(uint32_t Color);
uint32_t MakeSWFRGBA(uint8_t R, uint8_t G, uint8_t B, uint8_t A);
uint32_t ColorToSWFRGBA(uint32_t Color, uint8_t Alpha);
uint32_t ReplaceSWFAlpha(uint32_t Color, uint8_t Alpha);
TSWFRGBRec SWFRGBAToRGB(uint32_t Color);
TSWFRectRec NormalizeSWFRect(const TRect& R, bool ToTwips);

// The bit writer and reader over a stream it does not own.
class TBitsEngine {
public:
    explicit TBitsEngine(TStream* Stream) : BitsStream(Stream) {}
    TStream* BitsStream;

    // Writing
    void WriteBits(uint32_t Value, uint32_t Count);
    void WriteBit(bool Flag) { WriteBits(Flag ? 1 : 0, 1); }
    // Pending bits reach the stream only when a byte fills or this call pads them; destroying the
    // engine does not write them.
    void FlushLastByte(bool Pad = true);
    void WriteByte(uint8_t B);
    void WriteWord(uint16_t W);
    void WriteDWord(uint32_t D);
    void WriteFixed(double Value) { WriteDWord(static_cast<uint32_t>(FloatToFixed(Value))); }
    void WriteSingle(float Value);
    void WriteDouble(double Value);
    void WriteRGB(uint32_t Color);
    void WriteRGBA(uint32_t Color);
    void WriteRect(const TSWFRectRec& R);
    void WriteRect(const TRect& R) { WriteRect(NormalizeSWFRect(R, false)); }
    void WriteMatrix(const TSWFMatrixRec& M);
    void WriteColorTransform(const TSWFColorTransformRec& C);
    // Texts are UTF-8 already: the conversion flag changes nothing.
    void WriteString(const std::string& Text, bool Zero = true, bool UTF8 = false);
    void WriteBytes(const uint8_t* Buffer, size_t Count, bool Zero = false);
    void WriteEncodedU32(uint32_t Value);
    void WriteLengthString(const std::string& Text);

    // Reading
    uint32_t GetBits(uint32_t Count);
    int32_t GetSBits(uint32_t Count);
    uint8_t ReadByte();
    uint16_t ReadWord();
    uint16_t ReadWordBE();
    uint32_t ReadDWord();
    double ReadFixed() { return FixedToFloat(static_cast<int32_t>(ReadDWord())); }
    float ReadSingle();
    double ReadDouble();
    uint32_t ReadEncodedU32();
    uint32_t ReadRGB();
    uint32_t ReadRGBA();
    TSWFRectRec ReadRect();
    TSWFMatrixRec ReadMatrix();
    TSWFColorTransformRec ReadColorTransform(bool WithAlpha);
    std::string ReadString(uint32_t Length = 0);
    std::string ReadLengthString(bool EncodedLength = true);

    // Counts whole bytes in the stream; bits still pending are not included.
    int64_t Position() const { return BitsStream->Position(); }

private:
    // Bits waiting to be written, right-aligned; between calls there are 0 to 7 of them.
    uint8_t FLastByte = 0;
    uint32_t FLastBitCount = 0;
    // Last byte fetched for bit reads; its lowest FReadBitsLeft bits are still unread.
    uint8_t FReadByte = 0;
    uint32_t FReadBitsLeft = 0;
};
