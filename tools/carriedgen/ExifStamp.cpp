/*
 * Builds a small TIFF structure in memory and splices it into a JPEG as an APP1 segment. All parts
 * are appended to one byte vector that starts with the TIFF header, so a position in the vector is
 * also the file offset TIFF wants. WriteIfd leaves zeros where an offset isn't known yet and
 * returns those places. StampExif then patches each one with the vector's current size just before
 * it appends the block the offset points to, so patch and append must stay together.
 */
#include "ExifStamp.h"

#include <stdexcept>

namespace {

// Little-endian TIFF body builder.
struct TTiff {
    std::vector<uint8_t> B;
    void U16(uint16_t v) { B.push_back(v & 0xFF), B.push_back(v >> 8); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) B.push_back((v >> (8 * i)) & 0xFF);
    }
    // Overwrites four bytes that already exist; it doesn't grow the vector.
    void Put32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) B[at + i] = (v >> (8 * i)) & 0xFF;
    }
};

enum : uint16_t { kShort = 3, kAscii = 2, kLong = 4 };

// Entries are written in the order given, and TIFF wants them in ascending tag order, so keep the
// lists below sorted.
struct TEntry {
    uint16_t Tag, Type;
    std::string Text;  // ASCII value (NUL added)
    uint32_t Value;    // SHORT or LONG value
};

// Holds positions in the byte vector. Values counts LONG entries only: the first directory's one
// LONG is its fifth entry, yet it is Values[0].
struct TIfdSlots {
    std::vector<size_t> Values;  // value slot of each LONG entry, in order
    size_t Next = 0;             // the next-IFD offset slot
};

// Writes one IFD at the end of t; values longer than four bytes follow the IFD.
// The slots let a later IFD's or data block's offset be filled in.
TIfdSlots WriteIfd(TTiff& t, const std::vector<TEntry>& entries) {
    TIfdSlots slots;
    const size_t start = t.B.size();
    // Where the first long text will land: a 2-byte count, 12 bytes per entry and a 4-byte link
    // lie before it. Five entries starting at 8 give 8 + 2 + 60 + 4 = 74.
    size_t data = start + 2 + entries.size() * 12 + 4;
    std::vector<std::string> extra;
    t.U16(static_cast<uint16_t>(entries.size()));
    for (const TEntry& e : entries) {
        t.U16(e.Tag);
        t.U16(e.Type);
        if (e.Type == kAscii) {
            const uint32_t n = static_cast<uint32_t>(e.Text.size() + 1);
            t.U32(n);
            // TIFF keeps a value of up to four bytes in the entry itself. "abc" with its NUL just
            // fits; "abcd" needs five and goes after the directory.
            if (n <= 4) {
                std::string v = e.Text;
                v.resize(4, '\0');
                t.B.insert(t.B.end(), v.begin(), v.end());
            } else {
                t.U32(static_cast<uint32_t>(data));
                // Rounds up to an even length, 5 to 6. The padding written at the end must match
                // this, or later offsets would be wrong.
                data += n + (n & 1);
                extra.push_back(e.Text);
            }
        } else {
            t.U32(1);
            if (e.Type == kLong) slots.Values.push_back(t.B.size());
            // A SHORT takes the first two bytes of the four-byte field, and the rest is zero.
            if (e.Type == kShort) t.U16(static_cast<uint16_t>(e.Value)), t.U16(0);
            else t.U32(e.Value);
        }
    }
    // A zero link means no further directory; it stays so unless the caller patches it.
    slots.Next = t.B.size();
    t.U32(0);
    for (const std::string& s : extra) {
        t.B.insert(t.B.end(), s.begin(), s.end());
        t.B.push_back(0);
        if ((s.size() + 1) & 1) t.B.push_back(0);
    }
    return slots;
}

}  // namespace

std::vector<uint8_t> StampExif(const std::vector<uint8_t>& jpeg, const TExifStamp& stamp) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) throw std::runtime_error("not a JPEG stream");
    TTiff t;
    t.B = {'I', 'I', 42, 0};
    // The first directory follows the 8-byte header directly.
    t.U32(8);
    const TIfdSlots ifd0 = WriteIfd(t,
                                    {{0x010F, kAscii, stamp.Make, 0},
                                     {0x0110, kAscii, stamp.Model, 0},
                                     {0x0112, kShort, "", 1},
                                     {0x0132, kAscii, stamp.Date, 0},
                                     {0x8769, kLong, "", 0}});
    t.Put32(ifd0.Values[0], static_cast<uint32_t>(t.B.size()));
    WriteIfd(t,
             {{0x9003, kAscii, stamp.Date, 0},
              {0x9004, kAscii, stamp.Date, 0},
              {0xA002, kLong, "", static_cast<uint32_t>(stamp.Width)},
              {0xA003, kLong, "", static_cast<uint32_t>(stamp.Height)}});
    if (!stamp.Thumbnail.empty()) {
        t.Put32(ifd0.Next, static_cast<uint32_t>(t.B.size()));
        const TIfdSlots ifd1 = WriteIfd(t,
                                        {{0x0103, kShort, "", 6},
                                         {0x0201, kLong, "", 0},
                                         {0x0202, kLong, "", static_cast<uint32_t>(stamp.Thumbnail.size())}});
        t.Put32(ifd1.Values[0], static_cast<uint32_t>(t.B.size()));
        t.B.insert(t.B.end(), stamp.Thumbnail.begin(), stamp.Thumbnail.end());
    }
    // The segment length is 16 bits and counts itself (2) and the "Exif" mark (6), so the body may
    // have at most 65527 bytes.
    if (t.B.size() + 8 > 0xFFFF) throw std::runtime_error("EXIF block too large");

    std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE1};
    const size_t len = 2 + 6 + t.B.size();
    out.push_back(static_cast<uint8_t>(len >> 8));
    out.push_back(static_cast<uint8_t>(len & 0xFF));
    // The explicit length keeps the two NULs, at which a plain literal would be cut.
    for (char c : std::string("Exif\0\0", 6)) out.push_back(static_cast<uint8_t>(c));
    out.insert(out.end(), t.B.begin(), t.B.end());
    // Copying resumes after the SOI marker, or after APP0, whose length includes its own two
    // bytes: a length of 16 resumes at 4 + 16 = 20.
    size_t pos = 2;
    // Skip a JFIF APP0 segment: the EXIF block takes its place.
    if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) pos = 4 + ((jpeg[4] << 8) | jpeg[5]);
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(pos), jpeg.end());
    return out;
}
