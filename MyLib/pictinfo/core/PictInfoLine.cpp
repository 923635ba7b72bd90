/*
 * Turns a picture record into one line of text and back, and reads the edit data that follows a
 * marker in a comment. kFields drives both directions: PictInfoToText and ParsePictInfoText walk
 * it in the same order and reach the record's members through its function pointers. Texts are
 * escaped on writing and unescaped on reading, and a number field without digits reads as 0.
 * ParseEditMarker cuts the edit data out of a comment, and ApplyEditMarkerData stores such data in
 * a record.
 */
#include "pictinfo/core/PictInfoLine.h"

#include <cctype>
#include <cinttypes>
#include <climits>
#include <cstdio>

const char* const EditMarker = "@@TVRL";

namespace {

enum TFieldKind { fkText, fkDec, fkHex, fkHex64, fkZeroDec, fkZeroHex };

// One line field: how it is written and where it lives in the record.
struct TField {
    // Get and Set are null for texts and placeholders, and Text is null for everything but texts,
    // so Kind has to be checked before a call.
    TFieldKind Kind;
    int Bits;     // width in the record (8, 16, 32, 64)
    bool Signed;  // decimal written signed
    bool Cap255;  // read back limited to at most 255
    int64_t (*Get)(const TPictInfo&);
    void (*Set)(TPictInfo&, int64_t);
    std::string& (*Text)(TPictInfo&);
};

// The lambdas capture nothing, so they convert to the plain function pointers of TField.
#define NUM(member)                                                               \
    [](const TPictInfo& i) -> int64_t { return static_cast<int64_t>(i.member); }, \
        [](TPictInfo& i, int64_t v) { i.member = static_cast<decltype(i.member)>(v); }, nullptr
#define TEXT(member) nullptr, nullptr, [](TPictInfo& i) -> std::string& { return i.member; }
#define NONE nullptr, nullptr, nullptr

// The index is the field's position in the line, so inserting, removing or moving a row would
// misread existing lines. Fields 5 and 26 keep their places with a written 0 that is skipped on
// reading. The loops below repeat the count of 37.
const TField kFields[37] = {
    {fkText, 0, false, false, TEXT(FileName)},         // 0
    {fkHex, 32, false, false, NUM(ThumbSize)},         // 1
    {fkDec, 16, false, false, NUM(DirIndex)},          // 2
    {fkDec, 32, true, false, NUM(Id)},                 // 3
    {fkDec, 8, false, true, NUM(Exif.Kind)},           // 4
    {fkZeroDec, 0, false, false, NONE},                // 5
    {fkDec, 16, false, false, NUM(Exif.PixelWidth)},   // 6
    {fkDec, 16, false, false, NUM(Exif.PixelHeight)},  // 7
    {fkHex, 32, false, false, NUM(FileSize)},          // 8
    {fkHex, 32, false, false, NUM(ShotDate)},          // 9
    {fkHex, 32, false, false, NUM(FileDate)},          // 10
    {fkDec, 8, false, true, NUM(Rating)},              // 11
    {fkText, 0, false, false, TEXT(Keyword)},          // 12
    {fkDec, 8, false, false, NUM(Rotation)},           // 13
    {fkDec, 32, true, false, NUM(RotAngle)},           // 14
    {fkDec, 16, false, false, NUM(Extra1)},            // 15
    {fkDec, 32, true, false, NUM(EntryCount)},         // 16
    {fkDec, 8, false, false, NUM(EditFlags)},          // 17
    {fkDec, 16, false, false, NUM(EditValue)},         // 18
    {fkHex, 16, false, false, NUM(EditWidth)},         // 19
    {fkHex, 16, false, false, NUM(EditHeight)},        // 20
    {fkHex, 32, false, false, NUM(CropRect.Left)},     // 21
    {fkHex, 32, false, false, NUM(CropRect.Top)},      // 22
    {fkHex, 32, false, false, NUM(CropRect.Right)},    // 23
    {fkHex, 32, false, false, NUM(CropRect.Bottom)},   // 24
    {fkHex, 8, false, true, NUM(AccessCount)},         // 25
    {fkZeroHex, 0, false, false, NONE},                // 26
    {fkHex, 8, false, false, NUM(Exif.Orientation)},   // 27
    {fkText, 0, false, false, TEXT(ToneText)},         // 28
    {fkText, 0, false, false, TEXT(EditText)},         // 29
    {fkText, 0, false, false, TEXT(Exif.Maker)},       // 30
    {fkText, 0, false, false, TEXT(Exif.Model)},       // 31
    {fkText, 0, false, false, TEXT(EditText2)},        // 32
    {fkText, 0, false, false, TEXT(Comment)},          // 33
    {fkHex64, 64, false, false, NUM(Fingerprint)},     // 34
    {fkText, 0, false, false, TEXT(RawText)},          // 35
    {fkText, 0, false, false, TEXT(Exif.ExifText)},    // 36
};
#undef NUM
#undef TEXT
#undef NONE

// Digits from s[i] on, up to the first other character; a number past `limit` stays at it.
uint64_t ReadDigits(const std::string& s, size_t i, uint64_t limit) {
    uint64_t v = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        const auto d = static_cast<uint64_t>(s[i] - '0');
        // Tests before multiplying, so nothing overflows: with limit 2147483647 and v 214748364, a
        // 7 still fits and an 8 gives the limit. Further digits then leave it there.
        v = v > (limit - d) / 10 ? limit : v * 10 + d;
    }
    return v;
}

// Decimal: blanks, an optional sign and digits up to the first other character. Files hold any
// number of digits: beyond the 64-bit range the value stays at its end.
int64_t ReadDec(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    constexpr uint64_t maxPos = static_cast<uint64_t>(INT64_MAX);
    // The negative range reaches one further. INT64_MIN is returned directly below, because its
    // positive counterpart does not fit an int64_t.
    const uint64_t v = ReadDigits(s, i, neg ? maxPos + 1 : maxPos);
    if (neg) return v > maxPos ? INT64_MIN : -static_cast<int64_t>(v);
    return static_cast<int64_t>(v);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Hexadecimal digits up to the first other character.
int64_t ReadHex(const std::string& s) {
    uint64_t v = 0;
    for (char c : s) {
        int d = HexDigit(c);
        if (d < 0) break;
        // Digits beyond sixteen push the first ones out at the top.
        v = (v << 4) | static_cast<uint64_t>(d);
    }
    return static_cast<int64_t>(v);
}

// 64-bit: every character is a digit, anything outside 0-9 and A-F counting as 0.
int64_t ReadHex64(const std::string& s) {
    uint64_t v = 0;
    for (char c : s) {
        // Unlike in ReadHex, nothing ends the number early: "1x2" gives 0x102 here and 1 there.
        int d = HexDigit(c);
        v = (v << 4) | static_cast<uint64_t>(d < 0 ? 0 : d);
    }
    return static_cast<int64_t>(v);
}

std::string Hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%" PRIX64, v);
    return buf;
}

uint64_t LowBits(int64_t v, int bits) {
    // Shifting a 64-bit value by 64 is undefined, hence the separate case.
    return bits >= 64 ? static_cast<uint64_t>(v) : static_cast<uint64_t>(v) & ((uint64_t(1) << bits) - 1);
}

// n separators give n + 1 parts, so an empty text gives one empty part.
void SplitAtSep(const std::string& s, std::vector<std::string>& out) {
    out.clear();
    size_t start = 0;
    while (true) {
        size_t p = s.find(PictInfoFieldSep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
}

}  // namespace

// The separator becomes 0x1B and 'Y' (0x19 + 0x40 = 0x59), CR takes 'M', LF 'J' and the escape
// byte '['. No separator is left in the result, which lets ParsePictInfoText split the line before
// it unescapes.
std::string EscapePictInfoText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == PictInfoFieldSep || c == '\r' || c == '\n' || c == PictInfoEscape) {
            out += PictInfoEscape;
            out += static_cast<char>(c + 0x40);
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapePictInfoText(const std::string& text) {
    if (text.find(PictInfoEscape) == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // n is 0 at the end of the text, so an escape byte standing last, or one not followed by
        // 0x40 to 0x7F, is kept as an ordinary character.
        unsigned char n = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (text[i] == PictInfoEscape && n >= 0x40 && n < 0x80) {
            out += static_cast<char>(n - 0x40);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void PictInfoToText(TPictInfo& info, std::string& line) {
    // Has to come before the loop, which writes this value as field 1.
    info.ThumbSize = static_cast<uint32_t>(info.Thumb.size());
    line.clear();
    for (int f = 0; f < 37; ++f) {
        const TField& fd = kFields[f];
        if (f == 1) line += ':';
        else if (f > 1) line += PictInfoFieldSep;
        switch (fd.Kind) {
        case fkText:
            line += EscapePictInfoText(fd.Text(info));
            break;
        case fkZeroDec:
        case fkZeroHex:
            line += '0';
            break;
        case fkDec: {
            int64_t v = fd.Get(info);
            line += std::to_string(fd.Signed ? static_cast<int64_t>(static_cast<int32_t>(v)) : v);
            break;
        }
        case fkHex:
            line += Hex(LowBits(fd.Get(info), 32));
            // The cut to 32 bits keeps a negative crop edge at eight digits: -1 is written as
            // FFFFFFFF and reads back as -1.
            break;
        case fkHex64:
            line += Hex(static_cast<uint64_t>(fd.Get(info)));
            break;
        }
    }
}

bool ParsePictInfoText(TPictInfo& info, const std::string& line, std::vector<std::string>* workOut) {
    std::vector<std::string> local;
    std::vector<std::string>& work = workOut ? *workOut : local;
    work.assign(37, std::string());
    // Looks just at the part before the first separator and takes its last ':', so "a:b.jpg:1F"
    // gives the name "a:b.jpg" and 1F as field 1.
    size_t colon = line.substr(0, line.find(PictInfoFieldSep)).rfind(':');
    if (colon == std::string::npos) {
        work[0] = line;
    } else {
        work[0] = line.substr(0, colon);
        size_t pos = colon + 1;
        for (int f = 1; f < 37; ++f) {
            // Field 36 takes the rest of the line, even if separators follow.
            size_t sep = f < 36 ? line.find(PictInfoFieldSep, pos) : std::string::npos;
            work[static_cast<size_t>(f)] = line.substr(pos, sep == std::string::npos ? std::string::npos : sep - pos);
            if (sep == std::string::npos) break;
            pos = sep + 1;
        }
    }
    // A field the line lacks is stored as well, so a short line sets the rest to 0 or empty,
    // Rating included. Members without a row, such as Thumb, keep their values.
    for (int f = 0; f < 37; ++f) {
        const TField& fd = kFields[f];
        const std::string& s = work[static_cast<size_t>(f)];
        int64_t v = 0;
        switch (fd.Kind) {
        case fkText:
            fd.Text(info) = UnescapePictInfoText(s);
            continue;
        case fkZeroDec:
        case fkZeroHex:
            continue;
        case fkDec:
            v = ReadDec(s);
            break;
        case fkHex:
            v = ReadHex(s);
            break;
        case fkHex64:
            v = ReadHex64(s);
            break;
        }
        // The cap has to come before the cut to Bits: 300 in a capped field gives 255, where the
        // cut alone would give 44.
        if (fd.Cap255 && v > 255) v = 255;
        fd.Set(info, static_cast<int64_t>(LowBits(v, fd.Bits)));
    }
    return true;
}

std::unique_ptr<TPictInfo> PictInfoFromText(const std::string& line, std::vector<std::string>* work) {
    // Members that have no field in the line get their values from this cleared record.
    std::unique_ptr<TPictInfo> info = NewPictInfo();
    if (info) ParsePictInfoText(*info, line, work);
    return info;
}

void ParseEditMarker(const std::string& comment, std::string& before, std::string& editData, int& minor, int& major) {
    before.clear();
    editData.clear();
    minor = 0;
    // Stays -1 when there is no marker, which tells that case from version 0.
    major = -1;
    size_t at = comment.find(EditMarker);
    if (at == std::string::npos) return;
    before = comment.substr(0, at);
    size_t p = at + 6;
    // p is just past the marker's six characters. "x@@TVRL0102ab" gives before "x", 102 and so
    // major 1 and minor 2, and editData "ab" after the four skipped characters. INT_MAX as the
    // limit keeps the cast in range.
    const int n = static_cast<int>(ReadDigits(comment, p, INT_MAX));
    major = n / 100;
    minor = n % 100;
    if (p + 4 <= comment.size()) editData = comment.substr(p + 4);
}

bool ApplyEditMarkerData(TPictInfo& info, const std::string& editData, std::vector<std::string>* workOut) {
    std::vector<std::string> local;
    std::vector<std::string>& f = workOut ? *workOut : local;
    SplitAtSep(editData, f);
    // Must stay ahead of the stores, which read f up to index 11 without further checks.
    if (f.size() < 12) return false;
    info.Rotation = static_cast<uint8_t>(ReadDec(f[0]));
    info.RotAngle = static_cast<int32_t>(ReadDec(f[1]));
    info.EditFlags = static_cast<uint8_t>(ReadDec(f[2]));
    info.EditValue = static_cast<int16_t>(ReadDec(f[3]));
    info.EditWidth = static_cast<uint16_t>(ReadHex(f[4]));
    info.EditHeight = static_cast<uint16_t>(ReadHex(f[5]));
    info.CropRect = TRect32{static_cast<int32_t>(ReadHex(f[6])), static_cast<int32_t>(ReadHex(f[7])),
                            static_cast<int32_t>(ReadHex(f[8])), static_cast<int32_t>(ReadHex(f[9]))};
    info.ToneText = f[10];
    info.EditText = f[11];
    // The thirteenth field is optional; without it an earlier EditText2 is cleared.
    info.EditText2 = f.size() > 12 ? f[12] : std::string();
    return true;
}
