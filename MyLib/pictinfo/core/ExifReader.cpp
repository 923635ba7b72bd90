/*
 * Finds the EXIF segment of a JPEG, loads its TIFF block into the work buffer and decodes the
 * directories into the context. ParseExif drives this: it clears the context, takes the kind from
 * the file name, calls FindExifSegment, reads the block, calls ParseExifIfds and fills missing
 * dates from the file's own. The TIFF header lands at buffer index 0, so offsets stored in entries
 * index the buffer directly, and adding TiffStart gives file positions. The buffer must be
 * allocated by AllocExifInfo beforehand.
 */
#include "pictinfo/core/ExifReader.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {
// Bytes per element, indexed by TIFF type 1 to 12; ReadTiffTag turns away other types before the
// lookup.
const int kTypeSize[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

struct TReader {
    const uint8_t* B;
    int32_t N;
    bool Big;
    // The sum is made in 64 bits, so a large 32-bit offset plus a length cannot wrap round and
    // pass. U16 and U32 do no check of their own: call In first.
    bool In(int64_t at, int64_t len) const { return at >= 0 && len >= 0 && at + len <= N; }
    uint16_t U16(int64_t at) const { return Big ? uint16_t(B[at] << 8 | B[at + 1]) : uint16_t(B[at + 1] << 8 | B[at]); }
    uint32_t U32(int64_t at) const {
        return Big ? uint32_t(B[at]) << 24 | uint32_t(B[at + 1]) << 16 | uint32_t(B[at + 2]) << 8 | B[at + 3]
                   : uint32_t(B[at + 3]) << 24 | uint32_t(B[at + 2]) << 16 | uint32_t(B[at + 1]) << 8 | B[at];
    }
};

// Cuts at the first NUL, or keeps the whole text if there is none, then drops trailing blanks:
// "NIKON  " becomes "NIKON".
std::string CutText(const std::string& s) {
    std::string t = s.substr(0, s.find('\0'));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Decodes the entry at pos; false when it lies outside the buffer.
bool ReadTiffTag(const TReader& r, int64_t pos, TIFF_Tag& t) {
    t = TIFF_Tag{};
    if (!r.In(pos, 12)) return false;
    t.Tag = r.U16(pos);
    t.Type = r.U16(pos + 2);
    t.Count = int32_t(r.U32(pos + 4));
    t.Value = int32_t(r.U32(pos + 8));
    // An entry of unknown type gets tag 0, which no caller matches, and still returns true so that
    // the walk goes on to the next entry.
    if (t.Type == 0 || t.Type > 12) {
        t.Tag = 0;
        return true;
    }
    t.ByteSize = int64_t(uint32_t(t.Count)) * kTypeSize[t.Type];
    // Data of up to 4 bytes sits in the entry itself; anything longer is reached through an
    // offset. That offset is saved here because the SHORT case below overwrites Value.
    t.DataOffset = t.ByteSize > 4 ? t.Value : 0;
    int64_t data = t.ByteSize > 4 ? int64_t(uint32_t(t.Value)) : pos + 8;
    switch (t.Type) {
    case 3:
    case 8:
        // A SHORT fills only the first two of the four value bytes. In a big-endian block 00 01 00
        // 00 would read as 65536 in 32 bits, but gives 1 here.
        t.Value = r.U16(pos + 8);
        break;
    case 5:
    case 10:
        if (r.In(data, 8)) {
            t.Num = r.U32(data);
            t.Den = r.U32(data + 4);
        }
        break;
    case 2:
        // Text over 32767 bytes or reaching outside the buffer is left empty, while the entry
        // still counts as read.
        if (t.ByteSize <= 32767 && r.In(data, t.ByteSize))
            t.Text.assign(reinterpret_cast<const char*>(r.B + data), size_t(t.ByteSize));
        break;
    case 7:
        if (r.In(data, t.ByteSize)) t.Text.assign(reinterpret_cast<const char*>(r.B + data), size_t(t.ByteSize));
        break;
    default:
        break;
    }
    return true;
}

// Buffer position of the entry's data: the stored offset, or the value field 8 bytes into the
// entry when the data is inline.
int64_t DataPos(const TIFF_Tag& t, int64_t entry) {
    return t.ByteSize > 4 ? int64_t(uint32_t(t.DataOffset)) : entry + 8;
}

int32_t Signed(uint32_t v, uint16_t type) {
    // Type 10 is signed, so 0xFFFFFFFE becomes -2. For an unsigned rational the same bits are held
    // at 2147483647 instead of turning negative.
    return type == 10 ? int32_t(v) : int32_t(v > 0x7FFFFFFFu ? 0x7FFFFFFF : v);
}

void SetRational(const TIFF_Tag& t, int32_t& num, int32_t& den) {
    num = Signed(t.Num, t.Type);
    den = Signed(t.Den, t.Type);
}

// Reads leading digits and stops at the first other character. The cap of 999 keeps the result
// within the int16_t SubSec: "1234" gives 999, and an empty text gives 0.
int SubSecNumber(const std::string& s) {
    int v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') break;
        v = v * 10 + (ch - '0');
        if (v > 999) return 999;
    }
    return v;
}

bool StartsWithCanon(const std::string& make) { return LowerAscii(make.substr(0, 5)) == "canon"; }

// Looks in the maker note, itself laid out as a directory, for entry 1 and takes the ISO code from
// it. Its offsets count from the same TIFF header, so the reader of the whole block is used.
void ReadCanonIso(const TReader& r, ExifInfo& c, ExifData& d) {
    int64_t at = c.MakerNoteOffset;
    if (!r.In(at, 2)) return;
    int64_t n = r.U16(at);
    // The count comes from the file, so it is held to what the buffer could contain and then to
    // 100 entries.
    if (n > r.N / 12) n = r.N / 12;
    if (n > 100) n = 100;
    for (int64_t i = 0; i < n; ++i) {
        int64_t e = at + 2 + i * 12;
        TIFF_Tag t;
        if (!ReadTiffTag(r, e, t)) return;
        if (t.Tag != 1) continue;
        int64_t bytes = t.Count < 126 ? (t.Count < 0 ? 0 : t.Count) : 126;
        int64_t src = DataPos(t, e);
        if (src + bytes > ExifInfo::kBufferSize - 1 || !r.In(src, bytes)) return;
        c.CanonSettings.fill(0);
        std::memcpy(c.CanonSettings.data(), r.B + src, size_t(bytes));
        // The code is the 16-bit value at bytes 32 and 33, so at least 34 bytes are needed.
        if (bytes < 34) return;
        TReader cs{c.CanonSettings.data(), 128, r.Big};
        int v = cs.U16(32);
        int iso = 0;
        switch (v) {
        case 14:
            // 1 and 2 are not speeds: PictInfoToExifRecDt shows them as the IsoHighAuto and
            // IsoAuto words.
            iso = 1;
            break;
        case 15:
            iso = 2;
            break;
        case 16:
            iso = 50;
            break;
        case 17:
            iso = 100;
            break;
        case 18:
            iso = 200;
            break;
        case 19:
            iso = 400;
            break;
        default:
            // From 16385 up the speed itself is stored with 16384 added: 16784 gives 400. Other
            // codes give 0, which leaves Iso and its flag untouched.
            iso = v >= 16385 ? v - 16384 : 0;
            break;
        }
        if (iso != 0) {
            d.Iso = iso;
            d.Flags |= exfIso;
        }
        return;
    }
}

// Encodes one code point in one to four bytes, for example 0x20AC as E2 82 AC. Surrogates must be
// joined or replaced by the caller, since they have no valid UTF-8 form.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Line breaks of a comment: LF dropped, CR (with its LF) the line separator 0x17.
void AppendCommentChar(std::string& out, uint32_t cp) {
    if (cp == '\n') return;
    if (cp == '\r') cp = 0x17;
    AppendUtf8(out, cp);
}

// The text after the 8-byte character code; a UNICODE text is UCS-2 in the block's byte order.
void TakeUserComment(const TIFF_Tag& t, bool big, ExifData& d) {
    if (t.ByteSize <= 8 || t.Text.size() <= 8) return;
    uint8_t code = uint8_t(t.Text[0]);
    // The first byte alone selects the character code. With any other value the comment fields
    // stay as they were.
    if (!(code == 0 || code == 'A' || code == 'J' || code == 'U')) return;
    std::string out;
    if (code == 'U') {
        TReader r{reinterpret_cast<const uint8_t*>(t.Text.data()), int32_t(t.Text.size()), big};
        for (int64_t i = 8; r.In(i, 2); i += 2) {
            uint32_t u = r.U16(i);
            if (u == 0) break;
            if (u >= 0xD800 && u < 0xDC00 && r.In(i + 2, 2)) {
                uint32_t lo = r.U16(i + 2);
                if (lo >= 0xDC00 && lo < 0xE000) {
                    // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600. The extra step of 2 skips the low half.
                    u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                    i += 2;
                }
            }
            // A half without its partner becomes the replacement character.
            if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;
            AppendCommentChar(out, u);
        }
        if (out.empty()) return;
    } else {
        if (t.Text[8] == 0) return;
        for (size_t i = 8; i < t.Text.size() && t.Text[i] != 0; ++i) {
            char ch = t.Text[i];
            if (ch == '\n') continue;
            out += ch == '\r' ? '\x17' : ch;
        }
    }
    d.CommentCode = code;
    d.UserComment = out;
}

// Tells EXIF from other APP1 content such as XMP by the "Exif" id and the TIFF byte order letters
// at bytes 6 and 7. FindExifSegment reads the endianness from the same letters.
bool IsExifApp1(const uint8_t* seg, size_t n) {
    return n >= 8 && std::memcmp(seg, "Exif", 4) == 0 &&
        ((seg[6] == 'M' && seg[7] == 'M') || (seg[6] == 'I' && seg[7] == 'I'));
}
}  // namespace

void AllocExifInfo(ExifInfo& c) {
    c.Buffer.assign(ExifInfo::kBufferSize, 0);
    c.BufferSize = ExifInfo::kBufferSize;
    ClearExifInfo(c);
    c.Rec.Detail = std::make_unique<ExifData>();
}

ExifInfo NewExifInfo() {
    ExifInfo c;
    AllocExifInfo(c);
    return c;
}

// Afterwards ParseExif returns false at its empty-buffer test until AllocExifInfo runs again;
// WriteExifOrientation makes that call itself.
void FreeExifInfo(ExifInfo& c) {
    c.Buffer.clear();
    c.Buffer.shrink_to_fit();
    c.BufferSize = 0;
    c.Rec.Detail.reset();
}

// Resets the record and the parse results but keeps the work buffer for reuse. -1 marks an entry
// position as not found. Detail exists after this call, which ParseExifIfds relies on when it
// dereferences the pointer.
void ClearExifInfo(ExifInfo& c) {
    ExifRec& e = c.Rec;
    ResetExifRec(e);
    e.ThumbLength = 0;
    e.ThumbOffset = 0;
    e.ExifEnd = 0;
    e.PixelWidth = e.PixelHeight = 0;
    c.OrigDate = c.ModDate = TPlDate{};
    c.BigEndian = 0;
    c.App1Length = 0;
    c.DataLength = 0;
    c.OrientValueAt = c.OrigDateAt = c.ModDateAt = -1;
    c.ModDateType = 0;
    c.ModDateCount = 0;
    c.MakerNoteOffset = c.MakerNoteLength = 0;
    c.ThumbValue = 0;
    c.DirsParsed = false;
    if (!e.Detail) e.Detail = std::make_unique<ExifData>();
    *e.Detail = ExifData{};
}

bool FindExifSegment(std::istream& f, ExifInfo& c) {
    uint8_t b[14];
    f.clear();
    f.seekg(0);
    if (!f.read(reinterpret_cast<char*>(b), 2) || b[0] != 0xFF || b[1] != 0xD8) return false;
    int64_t at = 2;
    // Each step moves past one segment; a picture has a few dozen at most before its scan.
    for (int step = 0; step < 4096; ++step) {
        // A short read on an earlier pass leaves the stream in a failed state in which the seek
        // would not work.
        f.clear();
        f.seekg(at);
        if (!f.read(reinterpret_cast<char*>(b), 2) || b[0] != 0xFF) return false;
        uint8_t marker = b[1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        // Scan data, the end of the image or a second start marker ends the search, because EXIF
        // comes before the scan.
        if (marker == 0xDA || marker == 0xD9 || marker == 0xD8) return false;
        if (!f.read(reinterpret_cast<char*>(b), 2)) return false;
        uint16_t len = uint16_t(b[0] << 8 | b[1]);
        if (len < 2) return false;
        // 16 is the smallest useful length: 2 length bytes, 6 for the Exif id and 8 for the TIFF
        // header.
        if (marker == 0xE1 && len >= 16) {
            f.read(reinterpret_cast<char*>(b), 8);
            if (f.gcount() == 8 && IsExifApp1(b, 8)) {
                c.BigEndian = b[6] == 'M' ? 1 : 0;
                c.App1Length = len;
                // Skips the marker (2), the length (2) and the Exif id (6). For a segment right
                // after the start marker, at is 2 and TiffStart 12.
                c.TiffStart = int32_t(at + 10);
                return true;
            }
        }
        // The length counts its own two bytes but not the marker, hence the extra 2.
        at += 2 + int64_t(len);
    }
    return false;
}

// Decodes IFD0, the Exif directory and IFD1 through one lambda that returns the offset of the
// following directory, or 0. DataLength and BigEndian must be set first. Once IFD0's entry count
// is readable the result is true, even if a later directory is cut off.
bool ParseExifIfds(ExifInfo& c) {
    TReader r{c.Buffer.data(), c.DataLength, c.BigEndian != 0};
    ExifData& d = *c.Rec.Detail;
    if (!r.In(0, 8)) return false;
    int64_t ifd0 = r.U32(4);
    if (!r.In(ifd0, 2)) return false;
    int64_t exifIfd = 0, ifd1 = 0;
    bool subSecSeen = false;
    auto walk = [&](int64_t at, int which) -> int64_t {
        if (!r.In(at, 2)) return 0;
        int n = r.U16(at);
        for (int i = 0; i < n; ++i) {
            int64_t e = at + 2 + int64_t(i) * 12;
            TIFF_Tag t;
            // An entry outside the buffer ends this directory. Values already taken stay, but 0 is
            // returned, so after a cut IFD0 the thumbnail directory is not visited.
            if (!ReadTiffTag(r, e, t)) return 0;
            if (which == 0) {
                switch (t.Tag) {
                case 271:
                    c.Rec.Maker = CutText(t.Text);
                    d.Flags |= exfMake;
                    break;
                case 272:
                    c.Rec.Model = CutText(t.Text);
                    d.Flags |= exfModel;
                    break;
                case 274:
                    c.Rec.Orientation = uint8_t(t.Value & 0xFF);
                    // Remembers where the inline value lies in the block, so that
                    // WriteExifOrientation can overwrite just those bytes.
                    c.OrientValueAt = int32_t(e + 8);
                    break;
                case 305:
                    if (t.Text.size() >= 8 && t.Text.compare(0, 6, "@@TVRL") == 0) {
                        unsigned v = 0;
                        // The two characters after the prefix are hex digits: "12" gives 18. A
                        // nonzero version is what lets WriteExifOrientation work without force.
                        if (std::sscanf(t.Text.substr(6, 2).c_str(), "%2x", &v) == 1) c.Rec.MarkerVersion = uint8_t(v);
                    }
                    break;
                case 306:
                    // Position, type and count are kept together because WriteExifOrientation
                    // checks all three before it puts a new date there.
                    c.ModDateAt = int32_t(DataPos(t, e));
                    c.ModDateType = t.Type;
                    c.ModDateCount = t.Count;
                    c.ModDate = PlParseExifDate(t.Text.data(), t.Text.size());
                    d.Flags |= exfModDate;
                    break;
                case 34665:
                    exifIfd = uint32_t(t.Value);
                    break;
                default:
                    break;
                }
            } else if (which == 1) {
                switch (t.Tag) {
                case 33434:
                    d.ExposureNum = int32_t(t.Num);
                    d.ExposureDen = int32_t(t.Den);
                    d.Flags |= exfExposure;
                    break;
                case 33437:
                    SetRational(t, d.FNumberNum, d.FNumberDen);
                    d.Flags |= exfFNumber;
                    break;
                case 34850:
                    d.ExposureProgram = uint8_t(t.Value & 0x0F);
                    d.Flags |= exfProgram;
                    break;
                case 34855:
                    d.Iso = t.Value & 0xFFFF;
                    d.Flags |= exfIso;
                    break;
                case 36867:
                    c.OrigDateAt = int32_t(DataPos(t, e));
                    c.OrigDate = PlParseExifDate(t.Text.data(), t.Text.size());
                    d.Flags |= exfOrigDate;
                    break;
                case 36868:
                    c.DigitizedDateAt = int32_t(DataPos(t, e));
                    break;
                case 37380:
                    SetRational(t, d.BiasNum, d.BiasDen);
                    d.Flags |= exfBias;
                    break;
                case 37383:
                    d.Metering = uint8_t(t.Value);
                    d.Flags |= exfMetering;
                    break;
                case 37385:
                    d.FlashValue = uint8_t(t.Value);
                    d.Flags |= exfFlash;
                    break;
                case 37386:
                    SetRational(t, d.FocalNum, d.FocalDen);
                    d.Flags |= exfFocal;
                    break;
                case 37500:
                    c.MakerNoteOffset = int32_t(DataPos(t, e));
                    c.MakerNoteLength = int32_t(t.ByteSize > 0x7FFFFFFF ? 0x7FFFFFFF : t.ByteSize);
                    if (t.ByteSize > 8 && t.Text.compare(0, 6, "@@TVRL") == 0) {
                        d.MarkerNote = t.Text;
                        d.Flags |= exfMarker;
                    }
                    break;
                case 37510:
                    TakeUserComment(t, r.Big, d);
                    break;
                case 37520:
                case 37521:
                case 37522:
                    // Three tags can carry a fraction of a second; the first in directory order
                    // wins, even if its text yields 0.
                    if (!subSecSeen) {
                        subSecSeen = true;
                        c.Rec.SubSec = int16_t(SubSecNumber(t.Text));
                    }
                    break;
                case 40962:
                    c.Rec.PixelWidth = int16_t(t.Value & 0xFFFF);
                    break;
                case 40963:
                    c.Rec.PixelHeight = int16_t(t.Value & 0xFFFF);
                    break;
                default:
                    break;
                }
            } else {
                switch (t.Tag) {
                case 259: {
                    uint32_t v = uint32_t(t.Value);
                    // A 6 or 1 in the upper 16 bits counts like one in the lower half, so 0x60000
                    // also gives 6. ParseExif accepts only 6 as a JPEG thumbnail.
                    c.Compression = (v == 6 || v == 0x60000) ? 6 : (v == 1 || v == 0x10000) ? 1 : uint8_t(v);
                    break;
                }
                case 513:
                    c.ThumbValue = uint32_t(t.Value);
                    break;
                case 514:
                    c.Rec.ThumbLength = uint32_t(t.Value);
                    break;
                default:
                    break;
                }
            }
        }
        // The link to the next directory follows the last entry: a directory at 8 with 10 entries
        // has it at 8 + 2 + 120 = 130.
        int64_t next = at + 2 + int64_t(n) * 12;
        return r.In(next, 4) ? int64_t(r.U32(next)) : 0;
    };
    // IFD0 goes first because it supplies both other offsets: the Exif directory through tag 34665
    // and IFD1 through the link.
    ifd1 = walk(ifd0, 0);
    if (exifIfd > 0) walk(exifIfd, 1);
    if (ifd1 > 0) walk(ifd1, 2);
    // ThumbOffset is a position in the file, while ThumbValue stays relative to the TIFF header
    // and indexes the buffer.
    if (c.Rec.ThumbLength != 0) c.Rec.ThumbOffset = int32_t(c.TiffStart + int64_t(c.ThumbValue));
    // Comes last because it needs the maker from IFD0 and the maker note from the Exif directory.
    // An ISO already found there takes precedence.
    if (!(d.Flags & exfIso) && c.MakerNoteLength > 0 && StartsWithCanon(c.Rec.Maker)) ReadCanonIso(r, c, d);
    return true;
}

// False does not mean that nothing was read: for a JPEG with EXIF data but no JPEG thumbnail,
// callers look at DirsParsed.
bool ParseExif(const std::string& path, ExifInfo& c) {
    ClearExifInfo(c);
    if (c.Buffer.empty()) return false;
    c.Rec.ThumbLength = 0;
    c.Compression = 0;
    c.Rec.Detail->Flags = 0;
    c.Rec.Kind = GetPictKindByName(path);
    uint32_t created = 0, written = 0;
    auto fileDates = [&] {
        PlFileDates(path, created, written);
        c.ShotDate = created;
        c.FileDate = written;
    };
    int64_t len = PlFileSize(path);
    // Files that are not JPEG by name get only their dates and size; their kind stays as the name
    // gave it.
    if (c.Rec.Kind != pkJpegUnread) {
        fileDates();
        c.FileSize = len < 0 ? 0 : int32_t(len > 0x7FFFFFFF ? 0x7FFFFFFF : len);
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        struct stat st {};
        // ReadError is set here only if stat fails too, so a file that exists but cannot be opened
        // is told apart from one that cannot be found.
        if (stat(path.c_str(), &st) != 0) c.Rec.ReadError = 1;
        return false;
    }
    c.FileSize = len < 0 ? 0 : int32_t(len > 0x7FFFFFFF ? 0x7FFFFFFF : len);
    bool ok = false;
    if (FindExifSegment(f, c)) {
        // File position just past the segment. With TiffStart 12 and length 1000 this is 1004, the
        // same as 2 + 2 + 1000 counted from the marker.
        c.Rec.ExifEnd = c.TiffStart + int32_t(c.App1Length) - 8;
        f.clear();
        f.seekg(c.TiffStart);
        // A 16-bit length is at most 65535, below kBufferSize, so the read cannot overrun the
        // buffer. After a short read DataLength stays 0 and the directories are not parsed.
        int32_t want = c.App1Length;
        f.read(reinterpret_cast<char*>(c.Buffer.data()), want);
        if (f.gcount() == want) {
            c.DataLength = want;
            c.DirsParsed = ParseExifIfds(c);
        }
    }
    if (c.DirsParsed) {
        // What the directories gave holds with or without a JPEG thumbnail.
        PlFileDates(path, created, written);
        // A missing or invalid EXIF date is replaced by the file's own, creation time for the shot
        // and write time for the change, before both are packed.
        if (!PlDateValid(c.OrigDate)) {
            TPlDate d;
            PlDosToDate(created, d);
            c.OrigDate = d;
        }
        if (!PlDateValid(c.ModDate)) {
            TPlDate d;
            PlDosToDate(written, d);
            c.ModDate = d;
        }
        c.ShotDate = PlDateToDos(c.OrigDate);
        c.FileDate = PlDateToDos(c.ModDate);
        ok = c.Rec.ThumbLength != 0 && c.Compression == 6;
        c.Rec.Kind = ok ? pkJpegExif : pkJpegNoExif;
    } else {
        c.Rec.Kind = pkJpegNoExif;
        fileDates();
    }
    return ok;
}
