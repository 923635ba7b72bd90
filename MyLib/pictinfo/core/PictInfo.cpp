/*
 * Creates, resets and copies picture records, tells picture kinds from file extensions and
 * computes a fingerprint from samples of a file's content. PictTypeTable feeds one shared
 * extension lookup, which BuildPictTypeLookup replaces and GetPictKindByExt and
 * KnownPictExtensions read. ComputeFingerprint can first fill in kind, dates and EXIF values, then
 * sums words from a few places in the file, with the kind deciding which places. That order
 * matters, because sampling starts at the record's ExifEnd.
 */
#include "pictinfo/core/PictInfo.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "pictinfo/core/ExifReader.h"
#include "pictinfo/core/PlistDates.h"

// The copy gets its own ExifData block, or null when the source has none. The copy constructor
// runs through here too, so a member added to ExifRec must be added to this list or copies lose
// it.
ExifRec& ExifRec::operator=(const ExifRec& o) {
    if (this == &o) return *this;
    Detail = o.Detail ? std::make_unique<ExifData>(*o.Detail) : nullptr;
    PixelWidth = o.PixelWidth;
    PixelHeight = o.PixelHeight;
    SubSec = o.SubSec;
    Orientation = o.Orientation;
    Kind = o.Kind;
    MarkerVersion = o.MarkerVersion;
    ReadError = o.ReadError;
    ThumbOffset = o.ThumbOffset;
    ThumbLength = o.ThumbLength;
    ExifEnd = o.ExifEnd;
    Maker = o.Maker;
    Model = o.Model;
    ExifText = o.ExifText;
    return *this;
}

UPictInfo NewPictInfo() {
    auto p = std::make_unique<TPictInfo>();
    ClearPictInfo(*p);
    return p;
}

// Pixel size, thumbnail position, ExifEnd and Detail stay as they are; ClearPictInfo drops Detail
// itself.
void ResetExifRec(ExifRec& e) {
    e.Kind = 0;
    e.ReadError = 0;
    e.Orientation = 1;
    e.Maker.clear();
    e.Model.clear();
    e.ExifText.clear();
    e.SubSec = 0;
    e.MarkerVersion = 0;
}

void ClearPictInfo(TPictInfo& p) {
    ExifRec& e = p.Exif;
    ResetExifRec(e);
    e.Detail.reset();
    p.Rotation = 1;
    p.RotAngle = 0;
    p.BitmapSlot = -1;
    p.Thumb.clear();
    p.Thumb.shrink_to_fit();
    p.ThumbSize = 0;
    p.Selected = 0;
    p.Id = 0;
    p.EntryCount = 0;
    p.Extra1 = 0;
    p.ShotDate = 0;
    p.FileDate = 0;
    p.FileSize = 0;
    p.Rating = 2;
    p.AccessCount = 0;
    p.Keyword.clear();
    p.Comment.clear();
    p.ToneText.clear();
    p.EditText.clear();
    p.EditText2.clear();
    p.RawText.clear();
    p.Edited = 0;
    p.InfoRead = 0;
    p.Fingerprint = 0;
}

UPictInfo ClonePictInfo(const TPictInfo& p) {
    auto c = std::make_unique<TPictInfo>(p);
    c->BitmapSlot = -1;  // the slot belongs to the original's list
    return c;
}

// Extensions must be lower case with their dot, since GetPictKindByExt lowers its argument before
// comparing. Code 3 has no row, so PictKindName answers it separately.
const std::array<TPictTypeRow, 30> PictTypeTable = {{
    {1, "JPEG", ".jpg;.jpeg;.jpe"},
    {4, "BMP", ".bmp"},
    {5, "GIF", ".gif"},
    {6, "PNG", ".png"},
    {7, "PSD", ".psd"},
    {8, "PSP", ".psp"},
    {9, "WMF", ".wmf"},
    {10, "PCD", ".pcd"},
    {11, "PIC", ".pic"},
    {12, "TGA", ".tga"},
    {13, "SGI", ".sgi"},
    {14, "PCX", ".pcx"},
    {15, "TIF", ".tif;.tiff"},
    {16, "JFIF", ".jfif"},
    {17, "EPS", ".eps"},
    {18, "EMF", ".emf"},
    {19, "PDD", ".pdd"},
    {20, "ICO", ".ico"},
    {21, "PPM", ".ppm"},
    {22, "RAW", ".crw;.cr2;.nef;.pef;.mrw;.arw;.orf;.srf;.sr2;.dng;.raf;.raw;.x3f"},
    {64, "MPEG", ".mpeg;.mpg"},
    {65, "WMV", ".wmv"},
    {66, "AVI", ".avi"},
    {67, "RAM", ".ram"},
    {68, "RM", ".rm"},
    {69, "QT", ".mov"},
    {70, "MP4", ".mp4"},
    {71, "3GP", ".3gp"},
    {72, "3G2", ".3g2"},
    {73, "AMC", ".amc"},
}};

namespace {
// Parallel lists: entry i of each describes the same extension, and Rows holds its index in
// PictTypeTable.
struct TPictTypeLookup {
    std::vector<std::string> Exts;
    std::vector<uint8_t> Codes;
    std::vector<int> Rows;
};

TPictTypeLookup MakeLookup(bool withMovies, bool withRaw) {
    TPictTypeLookup l;
    for (size_t r = 0; r < PictTypeTable.size(); ++r) {
        const auto& row = PictTypeTable[r];
        if (IsMovieKind(row.Code) && !withMovies) continue;
        if (row.Code == pkRaw && !withRaw) continue;
        std::string exts = row.Exts;
        size_t pos = 0;
        // For ".jpg;.jpeg;.jpe" the pieces start at 0, 5 and 11; then pos becomes 16, past the
        // length of 15, and the loop ends.
        while (pos <= exts.size()) {
            size_t semi = exts.find(';', pos);
            if (semi == std::string::npos) semi = exts.size();
            if (semi > pos) {
                l.Exts.push_back(exts.substr(pos, semi - pos));
                l.Codes.push_back(row.Code);
                l.Rows.push_back(int(r));
            }
            pos = semi + 1;
        }
    }
    return l;
}

// The one program-wide lookup; built with movies and RAW at start.
TPictTypeLookup& Lookup() {
    static TPictTypeLookup l = MakeLookup(true, true);
    return l;
}
}  // namespace

// Kinds left out here become pkUnknown in GetPictKindByExt, while PictKindName and MovieFamily do
// not use the lookup and answer as before.
void BuildPictTypeLookup(bool withMovies, bool withRaw) { Lookup() = MakeLookup(withMovies, withRaw); }

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string ExtractFileName(const std::string& path) {
    size_t s = path.find_last_of('/');
    return s == std::string::npos ? path : path.substr(s + 1);
}

std::string ExtractFileExt(const std::string& path) {
    // Cutting the folders off first keeps a dot in a folder name from counting: "a.b/c" has no
    // extension.
    std::string name = ExtractFileName(path);
    size_t d = name.find_last_of('.');
    return d == std::string::npos ? std::string() : name.substr(d);
}

uint8_t GetPictKindByExt(const std::string& ext) {
    std::string e = LowerAscii(ext);
    const auto& l = Lookup();
    for (size_t i = 0; i < l.Exts.size(); ++i)
        if (l.Exts[i] == e) return l.Codes[i];
    if (e == ".htm" || e == ".html") return pkHtml;
    return pkUnknown;
}

uint8_t GetPictKindByName(const std::string& path) { return GetPictKindByExt(ExtractFileExt(path)); }

std::vector<std::string> KnownPictExtensions() { return Lookup().Exts; }

std::string PictKindName(int code) {
    if (code == pkJpegExif) return "JPEG(EXIF)";
    if (code == pkFolder) return "Folder";
    std::string name;
    for (const auto& row : PictTypeTable)
        if (row.Code == code) name = row.Name;
    return name;
}

bool IsMovieFile(const std::string& path) { return MovieFamily(path) != 0; }

int MovieFamily(const std::string& path) {
    std::string e = LowerAscii(ExtractFileExt(path));
    if (e == ".mpeg" || e == ".mpg" || e == ".wmv" || e == ".avi" || e == ".vg2") return 1;
    if (e == ".ram" || e == ".rm") return 2;
    if (e == ".mov" || e == ".mp4" || e == ".3gp" || e == ".3g2" || e == ".amc") return 3;
    return 0;
}

void CopyExifPart(const TPictInfo& src, TPictInfo& dst, bool withSize, bool withTexts) {
    const ExifRec& s = src.Exif;
    ExifRec& d = dst.Exif;
    d.Orientation = s.Orientation;
    d.Kind = s.Kind;
    d.MarkerVersion = s.MarkerVersion;
    d.SubSec = s.SubSec;
    d.ReadError = s.ReadError;
    d.ThumbOffset = s.ThumbOffset;
    d.ThumbLength = s.ThumbLength;
    d.ExifEnd = s.ExifEnd;
    d.Maker = s.Maker;
    d.Model = s.Model;
    d.ExifText = s.ExifText;
    if (withSize) {
        d.PixelWidth = s.PixelWidth;
        d.PixelHeight = s.PixelHeight;
    }
    // A JPEG without an EXIF thumbnail keeps the values its directories gave as well.
    if ((s.Kind == pkJpegExif || s.Kind == pkJpegNoExif) && s.Detail) {
        if (!d.Detail) d.Detail = std::make_unique<ExifData>();
        ExifData& t = *d.Detail;
        const ExifData& f = *s.Detail;
        // The assignment below replaces the whole block, so the destination's own texts are put
        // aside and restored when withTexts is false. Maker, Model and ExifText above are copied
        // either way.
        std::string marker = t.MarkerNote, comment = t.UserComment;
        uint8_t code = t.CommentCode;
        t = f;
        if (!withTexts) {
            t.MarkerNote = marker;
            t.UserComment = comment;
            t.CommentCode = code;
        }
    }
}

std::string FormatPictSizeAndDate(const TPictInfo& p) {
    char buf[64];
    // Rounds up: 1025 bytes give 2 KB. Widening to 64 bits first keeps the addition from
    // overflowing.
    int64_t kb = (int64_t(p.FileSize) + 1023) / 1024;
    std::snprintf(buf, sizeof buf, "%lld KB", (long long)kb);
    std::string s = buf;
    TPlDate d;
    if (PlDosToDate(p.ShotDate, d)) {
        std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d:%02d", d.Year % 100, d.Month, d.Day, d.Hour, d.Minute);
        s += " ";
        s += buf;
    }
    return s;
}

// ---- fingerprint ----
namespace {
constexpr int kWords = 257;
constexpr int kSample = kWords * 4;

struct TSample {
    int32_t W[kWords];
    int64_t Sum = 0;
    bool Blank = false;
};

// Reads up to n bytes, n being at most kSample, and returns how many came. Bytes not read count as
// zero. Words are put together low byte first, so the sums do not depend on the machine's byte
// order.
int64_t ReadSample(std::ifstream& f, int64_t at, int n, TSample& s) {
    std::memset(s.W, 0, sizeof s.W);
    // A short read at the end of the file leaves the stream failed, and the next seek would fail
    // with it.
    f.clear();
    f.seekg(at);
    int64_t got = 0;
    if (f) {
        uint8_t raw[kSample] = {};
        f.read(reinterpret_cast<char*>(raw), n);
        got = f.gcount();
        for (int i = 0; i < kWords; ++i)
            s.W[i] = int32_t(uint32_t(raw[4 * i]) | uint32_t(raw[4 * i + 1]) << 8 | uint32_t(raw[4 * i + 2]) << 16 |
                             uint32_t(raw[4 * i + 3]) << 24);
    }
    s.Sum = 0;
    for (int i = 0; i < kWords; ++i) s.Sum += s.W[i];
    s.Blank = true;
    for (int i = 1; i <= 255; ++i)
        if (s.W[i] != s.W[0]) {
            s.Blank = false;
            break;
        }
    return got;
}

// Moves a blank sample towards the start until it holds something or the limit is reached.
void SearchNonBlank(std::ifstream& f, int64_t pos, int64_t start, int n, int64_t limit, TSample& s) {
    if (limit <= 0) limit = 2;
    for (int64_t reads = 0; s.Blank && reads < limit; ++reads) {
        // From 10000 with start 0, n 1028 and a limit above 2, the reads are at 3972 and 958; the
        // next position is negative, which ends the search with the last sample kept.
        pos = (pos + start) / 2 - n;
        if (pos <= 0) break;
        ReadSample(f, pos, n, s);
    }
}

int32_t Low32Abs(int64_t v) {
    // Negating in unsigned arithmetic also works for the smallest int64_t. The cut to 32 bits can
    // still leave a negative result.
    uint64_t a = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    return int32_t(uint32_t(a));
}
}  // namespace

void ComputeFingerprint(const std::string& path, int64_t size, TPictInfo& p, bool readInfo) {
    if (readInfo) {
        if (p.Exif.Kind == pkUnknown) p.Exif.Kind = GetPictKindByName(path);
        bool known = p.InfoRead && p.Fingerprint != 0 && p.ShotDate != 0;
        if (!known) {
            if (p.Exif.Kind >= 1 && p.Exif.Kind <= 3) {
                ReadPictExif(path, p, true);
            } else {
                uint32_t c = 0, w = 0;
                if (PlFileDates(path, c, w)) {
                    p.ShotDate = c;
                    p.FileDate = w;
                }
            }
        }
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) return;
    int64_t L = size;
    if (L <= 0) {
        f.seekg(0, std::ios::end);
        L = int64_t(f.tellg());
    }
    // The EXIF offsets have to be known by now: the first sample starts at ExifEnd, or at 0
    // without one.
    int64_t S = p.Exif.ExifEnd > 0 ? p.Exif.ExifEnd : 0;
    int64_t sumA = 0, sumB = 0;
    TSample s;
    if (p.Exif.Kind != pkBmp) {
        int64_t got = ReadSample(f, S, kSample, s);
        sumA = s.Sum;
        // Without a full first sample and room for three, sumB stays 0. With S 0 and L 10028 the
        // second is read at (10028 - 1028) / 3 = 3000, and a blank one is moved at most 10028 /
        // 2056 = 4 times.
        if (got >= kSample && L >= S + 3 * kSample) {
            int64_t P = (L - S - kSample) / 3;
            ReadSample(f, P, kSample, s);
            SearchNonBlank(f, P, S, kSample, (L - S) / 2056, s);
            sumB = s.Sum;
        }
    } else {
        // With S 0, 5000 bytes give T and N 1000 and blocks at 0, 1000, 2000, 3000 and 4000; the
        // first goes into sumA, the others into sumB. Fewer than five bytes give T 0, and the 100
        // put in its place ends the loop after the first block.
        int64_t T = (L - S) / 5;
        if (T <= 0) T = 100;
        int N = int(T < kSample ? T : kSample);
        for (int k = 0; k < 5; ++k) {
            int64_t at = S + k * T;
            if (at >= L) break;
            ReadSample(f, at, N, s);
            if (k == 0) {
                sumA = s.Sum;
                continue;
            }
            // Blocks of up to 1020 bytes are padded with zeros from word 255 on, so they count as
            // blank just when they hold nothing but zeros.
            if (T < kSample && s.Blank) SearchNonBlank(f, at, S, N, (L - at) / (2 * int64_t(N)), s);
            sumB += s.Sum;
        }
    }
    // The upper half is unsigned while b keeps its sign, so a negative b borrows 1 from it: sums
    // of 5 and 0x80000000 give 0x480000000. PictInfoToText writes the result out, so other
    // arithmetic would no longer match stored values.
    uint64_t a = uint32_t(Low32Abs(sumA));
    int64_t b = Low32Abs(sumB);
    int64_t fp = int64_t((a << 32) + uint64_t(b));
    // 0 stands for no fingerprint yet, as in the test for known above.
    p.Fingerprint = fp == 0 ? 1 : fp;
}
