/*
 * Packs numbers into a byte stream bit by bit and reads them back, with helpers for fixed point,
 * colours and bit widths. Bits go most significant first: the writer collects them in a pending
 * byte until eight are there, and the reader takes them from the last byte fetched. Record writers
 * find the smallest width that fits a group of values, store it, then store the values in that
 * width. The rectangle, matrix and colour transform end on a byte boundary, so a flush closes them
 * on both sides.
 */
#include "swf/BitsEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/core/Numbers.h"

// Gives the number of bits up to the highest set one: 0 needs 0, 5 needs 3, 0xFFFFFFFF needs 32.
// The limit is tested before the shift, as shifting a 32-bit value by 32 is undefined.
uint32_t BitsFor(uint32_t Value) {
    uint32_t n = 0;
    while (n < 32 && (Value >> n) != 0) ++n;
    return n;
}

static uint32_t Magnitude(int64_t V) { return static_cast<uint32_t>(std::min<int64_t>(V < 0 ? -V : V, 0xFFFFFFFFll)); }

// Extra makes room for the sign: -5 has magnitude 5, which is 3 bits, and with Extra 1 takes 4.
// Zero takes no bits at all, so an all-zero group shrinks to its width field.
uint32_t SignedBitsFor(int64_t Value, uint32_t Extra) {
    if (Value == 0) return 0;
    return BitsFor(Magnitude(Value)) + Extra;
}

uint32_t MaxMagnitude(int64_t A, int64_t B) { return std::max(Magnitude(A), Magnitude(B)); }

uint32_t MaxMagnitude(int64_t A, int64_t B, int64_t C, int64_t D) {
    return std::max(MaxMagnitude(A, B), MaxMagnitude(C, D));
}

bool CheckBit(uint16_t Value, int Bit) { return Bit >= 1 && Bit <= 16 && ((Value >> (Bit - 1)) & 1); }

// 1.5 gives 98304. Going through int64_t keeps the low 32 bits of a result too large for int32_t,
// where a direct cast from double would be undefined.
int32_t FloatToFixed(double Value) { return static_cast<int32_t>(static_cast<int64_t>(std::trunc(Value * 65536.0))); }

double FixedToFloat(int32_t Value) { return Value / 65536.0; }

uint16_t FloatToWordFixed(double Value) {
    double ip = std::trunc(Value);
    // The rounded fraction is added, not ORed, so it can carry into the whole part: 1.999 gives
    // 256 + 256 = 512, which is 2.0.
    int64_t v = (static_cast<int64_t>(ip) << 8) + Round((Value - ip) * 256.0);
    return static_cast<uint16_t>(v);
}

double WordFixedToFloat(uint16_t Value) { return (Value >> 8) + (Value & 0xFF) / 256.0; }

TSWFRGBRec MakeSWFRGB(uint8_t R, uint8_t G, uint8_t B) { return {R, G, B}; }

uint32_t ResolveSystemColor(uint32_t Color) {
    if (!(Color & 0x80000000u)) return Color & 0xFFFFFF;
    // Default values of the system colour indices, as RGB hex.
    static const uint32_t table[31] = {0xC8C8C8, 0x000000, 0x0054E3, 0x7A96DF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000,
                                       0x000000, 0xFFFFFF, 0xD4D0C8, 0xD4D0C8, 0x808080, 0x316AC5, 0xFFFFFF, 0xECE9D8,
                                       0xACA899, 0xACA899, 0x000000, 0xD8E4F8, 0xFFFFFF, 0x716F64, 0xF1EFE2, 0x000000,
                                       0xFFFFE1, 0x000000, 0x000080, 0x3D95FF, 0x9DB9EB, 0x316AC5, 0xECE9D8};
    uint32_t idx = Color & 0xFF;
    uint32_t rgb = idx < 31 ? table[idx] : 0;
    // The table is written red first but packed colours keep red lowest, so the outer bytes swap:
    // entry 2, 0x0054E3, comes back as 0xE35400. An index past the table gives black.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

TSWFRGBRec ColorToSWFRGB(uint32_t Color) { return SWFRGBAToRGB(ResolveSystemColor(Color)); }

uint32_t MakeSWFRGBA(uint8_t R, uint8_t G, uint8_t B, uint8_t A) {
    return R | (G << 8) | (B << 16) | (static_cast<uint32_t>(A) << 24);
}

uint32_t ColorToSWFRGBA(uint32_t Color, uint8_t Alpha) { return ReplaceSWFAlpha(ResolveSystemColor(Color), Alpha); }

uint32_t ReplaceSWFAlpha(uint32_t Color, uint8_t Alpha) {
    return (Color & 0xFFFFFF) | (static_cast<uint32_t>(Alpha) << 24);
}

TSWFRGBRec SWFRGBAToRGB(uint32_t Color) {
    return {static_cast<uint8_t>(Color), static_cast<uint8_t>(Color >> 8), static_cast<uint8_t>(Color >> 16)};
}

// Swapped edges are put in order, and ToTwips multiplies by 20: Left 30, Right 10 gives XMin 200,
// XMax 600. The products must fit in 32 bits.
TSWFRectRec NormalizeSWFRect(const TRect& R, bool ToTwips) {
    int32_t f = ToTwips ? 20 : 1;
    return {std::min(R.Left, R.Right) * f, std::max(R.Left, R.Right) * f, std::min(R.Top, R.Bottom) * f,
            std::max(R.Top, R.Bottom) * f};
}

// ---- writing

void TBitsEngine::WriteBits(uint32_t Value, uint32_t Count) {
    if (Count == 0) return;
    Count = std::min<uint32_t>(Count, 32);
    uint64_t v = Count < 32 ? (Value & ((1u << Count) - 1)) : Value;
    // New bits go below the pending ones: pending 101 and a 7-bit 0x1F make the 10 bits
    // 1010011111, so 0xA7 goes out and the two bits 11 stay pending.
    uint64_t acc = (static_cast<uint64_t>(FLastByte) << Count) | v;
    uint32_t total = FLastBitCount + Count;
    uint8_t out[5];
    size_t k = 0;
    while (total >= 8) {
        total -= 8;
        out[k++] = static_cast<uint8_t>(acc >> total);
    }
    FLastByte = static_cast<uint8_t>(acc & ((1u << total) - 1));
    FLastBitCount = total;
    if (k) BitsStream->Write(out, k);
}

// Padding fills the started byte with zeros, 5 of them after 3 pending bits. With Pad false the
// pending bits are dropped; the record readers use that form to discard what is left of their
// current byte.
void TBitsEngine::FlushLastByte(bool Pad) {
    if (Pad && FLastBitCount > 0) WriteBits(0, 8 - FLastBitCount);
    FLastByte = 0;
    FLastBitCount = 0;
    FReadBitsLeft = 0;
}

void TBitsEngine::WriteByte(uint8_t B) {
    // Unlike the word writers this does not align: with bits pending, the byte is spread over two
    // stream bytes.
    if (FLastBitCount > 0) WriteBits(B, 8);
    else BitsStream->Write(&B, 1);
}

void TBitsEngine::WriteWord(uint16_t W) {
    FlushLastByte();
    uint8_t b[2] = {static_cast<uint8_t>(W), static_cast<uint8_t>(W >> 8)};
    BitsStream->Write(b, 2);
}

void TBitsEngine::WriteDWord(uint32_t D) {
    FlushLastByte();
    uint8_t b[4] = {static_cast<uint8_t>(D), static_cast<uint8_t>(D >> 8), static_cast<uint8_t>(D >> 16),
                    static_cast<uint8_t>(D >> 24)};
    BitsStream->Write(b, 4);
}

void TBitsEngine::WriteSingle(float Value) {
    uint32_t bits;
    std::memcpy(&bits, &Value, 4);
    WriteDWord(bits);
}

void TBitsEngine::WriteDouble(double Value) {
    uint8_t b[8];
    std::memcpy(b, &Value, 8);
    BitsStream->Write(b, 8);
}

void TBitsEngine::WriteRGB(uint32_t Color) {
    WriteByte(static_cast<uint8_t>(Color));
    WriteByte(static_cast<uint8_t>(Color >> 8));
    WriteByte(static_cast<uint8_t>(Color >> 16));
}

void TBitsEngine::WriteRGBA(uint32_t Color) {
    WriteRGB(Color);
    WriteByte(static_cast<uint8_t>(Color >> 24));
}

void TBitsEngine::WriteRect(const TSWFRectRec& R) {
    // One width serves all four values. For 0, 200, 0, 100 the largest needs 8 bits plus a sign,
    // so n is 9 and the record is 5 + 36 = 41 bits, padded to 6 bytes. The width field holds 31 at
    // most, so magnitudes must stay below 2^30.
    uint32_t n = SignedBitsFor(MaxMagnitude(R.XMin, R.XMax, R.YMin, R.YMax), 1);
    WriteBits(n, 5);
    WriteBits(static_cast<uint32_t>(R.XMin), n);
    WriteBits(static_cast<uint32_t>(R.XMax), n);
    WriteBits(static_cast<uint32_t>(R.YMin), n);
    WriteBits(static_cast<uint32_t>(R.YMax), n);
    FlushLastByte();
}

void TBitsEngine::WriteMatrix(const TSWFMatrixRec& M) {
    WriteBit(M.HasScale);
    if (M.HasScale) {
        uint32_t n = SignedBitsFor(MaxMagnitude(M.ScaleX, M.ScaleY), 1);
        WriteBits(n, 5);
        WriteBits(static_cast<uint32_t>(M.ScaleX), n);
        WriteBits(static_cast<uint32_t>(M.ScaleY), n);
    }
    WriteBit(M.HasRotate);
    if (M.HasRotate) {
        uint32_t n = SignedBitsFor(MaxMagnitude(M.RotateSkew0, M.RotateSkew1), 1);
        WriteBits(n, 5);
        WriteBits(static_cast<uint32_t>(M.RotateSkew0), n);
        WriteBits(static_cast<uint32_t>(M.RotateSkew1), n);
    }
    // Translation has no presence bit, so its width is always written; a matrix with nothing set
    // takes 1 + 1 + 5 = 7 bits, one byte after padding.
    uint32_t n = SignedBitsFor(MaxMagnitude(M.TranslateX, M.TranslateY), 1);
    WriteBits(n, 5);
    if (n) {
        WriteBits(static_cast<uint32_t>(M.TranslateX), n);
        WriteBits(static_cast<uint32_t>(M.TranslateY), n);
    }
    FlushLastByte();
}

void TBitsEngine::WriteColorTransform(const TSWFColorTransformRec& C) {
    uint32_t addBits = 0, multBits = 0;
    if (C.HasAdd)
        addBits = SignedBitsFor(MaxMagnitude(C.RedAdd, C.GreenAdd, C.BlueAdd, C.HasAlpha ? C.AlphaAdd : 0), 1);
    if (C.HasMult)
        multBits = SignedBitsFor(MaxMagnitude(C.RedMult, C.GreenMult, C.BlueMult, C.HasAlpha ? C.AlphaMult : 0), 1);
    // Both groups share the larger width: multipliers of 256 need 10 bits, an added -20 needs 6,
    // so n is 10. The field for n has 4 bits, so magnitudes must stay below 2^14.
    uint32_t n = std::max(addBits, multBits);
    WriteBit(C.HasAdd);
    WriteBit(C.HasMult);
    if (C.HasAdd || C.HasMult) {
        WriteBits(n, 4);
        if (C.HasMult) {
            WriteBits(static_cast<uint16_t>(C.RedMult), n);
            WriteBits(static_cast<uint16_t>(C.GreenMult), n);
            WriteBits(static_cast<uint16_t>(C.BlueMult), n);
            if (C.HasAlpha) WriteBits(static_cast<uint16_t>(C.AlphaMult), n);
        }
        if (C.HasAdd) {
            WriteBits(static_cast<uint16_t>(C.RedAdd), n);
            WriteBits(static_cast<uint16_t>(C.GreenAdd), n);
            WriteBits(static_cast<uint16_t>(C.BlueAdd), n);
            if (C.HasAlpha) WriteBits(static_cast<uint16_t>(C.AlphaAdd), n);
        }
    }
    FlushLastByte();
}

void TBitsEngine::WriteString(const std::string& Text, bool Zero, bool /*UTF8*/) {
    for (unsigned char c : Text) WriteByte(c);
    if (Zero) WriteByte(0);
}

void TBitsEngine::WriteBytes(const uint8_t* Buffer, size_t Count, bool Zero) {
    if (Count) {
        FlushLastByte();
        BitsStream->Write(Buffer, Count);
    }
    // The terminator is left out if the buffer already ends in zero; testing Count first keeps an
    // empty buffer from being indexed.
    if (Zero && (Count == 0 || Buffer[Count - 1] != 0)) WriteByte(0);
}

void TBitsEngine::WriteEncodedU32(uint32_t Value) {
    // Seven bits go into each byte, lowest first, with the top bit meaning that more follows: 300
    // becomes AC 02. The test is at the end so that 0 still writes one byte.
    do {
        uint8_t b = Value & 0x7F;
        Value >>= 7;
        if (Value) b |= 0x80;
        WriteByte(b);
    } while (Value);
}

void TBitsEngine::WriteLengthString(const std::string& Text) {
    WriteEncodedU32(static_cast<uint32_t>(Text.size()));
    WriteString(Text, false);
}

// ---- reading

uint32_t TBitsEngine::GetBits(uint32_t Count) {
    Count = std::min<uint32_t>(Count, 32);
    uint64_t r = 0;
    while (Count > 0) {
        if (FReadBitsLeft == 0) {
            BitsStream->ReadBuffer(&FReadByte, 1);
            FReadBitsLeft = 8;
        }
        uint32_t take = std::min(Count, FReadBitsLeft);
        uint32_t bits = (FReadByte >> (FReadBitsLeft - take)) & ((1u << take) - 1);
        r = (r << take) | bits;
        FReadBitsLeft -= take;
        Count -= take;
    }
    return static_cast<uint32_t>(r);
}

int32_t TBitsEngine::GetSBits(uint32_t Count) {
    if (Count == 0) return 0;
    Count = std::min<uint32_t>(Count, 32);
    uint32_t v = GetBits(Count);
    // Extends the sign: the 4 bits 1011 are 11, and with the higher bits filled in they become -5.
    if (Count < 32 && (v & (1u << (Count - 1)))) v |= ~((1u << Count) - 1);
    return static_cast<int32_t>(v);
}

// Fetches straight from the stream and ignores bits left over from GetBits, as the other byte
// readers do, so end a bit field with FlushLastByte(false) first.
uint8_t TBitsEngine::ReadByte() {
    uint8_t b;
    BitsStream->ReadBuffer(&b, 1);
    return b;
}

uint16_t TBitsEngine::ReadWord() {
    uint8_t b[2];
    BitsStream->ReadBuffer(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint16_t TBitsEngine::ReadWordBE() {
    uint8_t b[2];
    BitsStream->ReadBuffer(b, 2);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

uint32_t TBitsEngine::ReadDWord() {
    uint8_t b[4];
    BitsStream->ReadBuffer(b, 4);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

float TBitsEngine::ReadSingle() {
    uint32_t bits = ReadDWord();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double TBitsEngine::ReadDouble() {
    uint8_t b[8];
    BitsStream->ReadBuffer(b, 8);
    double d;
    std::memcpy(&d, b, 8);
    return d;
}

uint32_t TBitsEngine::ReadEncodedU32() {
    uint32_t r = 0;
    // Stops after 5 bytes even if the last one asks for more, which bounds the read on bad data.
    for (int i = 0; i < 5; ++i) {
        uint8_t b = ReadByte();
        r |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    return r;
}

uint32_t TBitsEngine::ReadRGB() {
    uint8_t b[3];
    BitsStream->ReadBuffer(b, 3);
    return b[0] | (b[1] << 8) | (b[2] << 16);
}

uint32_t TBitsEngine::ReadRGBA() {
    uint8_t b[4];
    BitsStream->ReadBuffer(b, 4);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

TSWFRectRec TBitsEngine::ReadRect() {
    TSWFRectRec r;
    uint32_t n = GetBits(5);
    r.XMin = GetSBits(n);
    r.XMax = GetSBits(n);
    r.YMin = GetSBits(n);
    r.YMax = GetSBits(n);
    FlushLastByte(false);
    return r;
}

TSWFMatrixRec TBitsEngine::ReadMatrix() {
    TSWFMatrixRec m;
    m.HasScale = GetBits(1);
    if (m.HasScale) {
        uint32_t n = GetBits(5);
        m.ScaleX = GetSBits(n);
        m.ScaleY = GetSBits(n);
    }
    m.HasRotate = GetBits(1);
    if (m.HasRotate) {
        uint32_t n = GetBits(5);
        m.RotateSkew0 = GetSBits(n);
        m.RotateSkew1 = GetSBits(n);
    }
    uint32_t n = GetBits(5);
    m.TranslateX = GetSBits(n);
    m.TranslateY = GetSBits(n);
    FlushLastByte(false);
    return m;
}

// The stream does not say whether alpha is there; WithAlpha must match the HasAlpha used in
// writing, or the values after it shift.
TSWFColorTransformRec TBitsEngine::ReadColorTransform(bool WithAlpha) {
    TSWFColorTransformRec c;
    c.HasAlpha = WithAlpha;
    c.HasAdd = GetBits(1);
    c.HasMult = GetBits(1);
    if (c.HasAdd || c.HasMult) {
        uint32_t n = GetBits(4);
        if (c.HasMult) {
            c.RedMult = static_cast<int16_t>(GetSBits(n));
            c.GreenMult = static_cast<int16_t>(GetSBits(n));
            c.BlueMult = static_cast<int16_t>(GetSBits(n));
            if (WithAlpha) c.AlphaMult = static_cast<int16_t>(GetSBits(n));
        }
        if (c.HasAdd) {
            c.RedAdd = static_cast<int16_t>(GetSBits(n));
            c.GreenAdd = static_cast<int16_t>(GetSBits(n));
            c.BlueAdd = static_cast<int16_t>(GetSBits(n));
            if (WithAlpha) c.AlphaAdd = static_cast<int16_t>(GetSBits(n));
        }
    }
    FlushLastByte(false);
    return c;
}

std::string TBitsEngine::ReadString(uint32_t Length) {
    std::string s;
    // A length of 1 to 255 reads exactly that many bytes, zeros included; 0 or more than 255 reads
    // up to a zero, which is consumed but not returned.
    if (Length > 0 && Length <= 255) {
        s.resize(Length);
        BitsStream->ReadBuffer(s.data(), Length);
        return s;
    }
    for (;;) {
        char c;
        BitsStream->ReadBuffer(&c, 1);
        if (c == 0) break;
        s.push_back(c);
    }
    return s;
}

std::string TBitsEngine::ReadLengthString(bool EncodedLength) {
    uint32_t n = EncodedLength ? ReadEncodedU32() : ReadWordBE();
    // Checked before the string is allocated, so a damaged length cannot ask for up to 4 GB.
    if (static_cast<int64_t>(n) > BitsStream->Remaining()) throw ESWFError("Unexpected end of data");
    std::string s(n, '\0');
    BitsStream->ReadBuffer(s.data(), n);
    return s;
}
