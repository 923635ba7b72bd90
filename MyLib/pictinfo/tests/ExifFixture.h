/*
 * A test fills the entry lists and switches, then asks for bytes: Jpeg wraps App1, which wraps
 * Tiff, which lays the directories and the thumbnail one after another at offsets worked out
 * beforehand from their sizes. Entry values are encoded when the entry is made, so Big has to be
 * set before Short, Long or Rational is called. TiffStart and ThumbTiffOffset repeat the layout
 * sums so that tests can predict positions. The helpers at the end move the bytes to and from a
 * temporary folder.
 */
#pragma once
// Builds JPEG files with EXIF blocks for the tests: byte order, IFD0, EXIF IFD, IFD1, thumbnail, maker note.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct FxEntry {
    uint16_t Tag, Type;
    uint32_t Count;
    // The value in the block's byte order. Up to four bytes go into the entry itself, longer
    // values into the data area behind the directory.
    std::vector<uint8_t> Bytes;
};

class ExifFixture {
public:
    bool Big = false;
    std::vector<FxEntry> Ifd0, Exif, Ifd1;
    bool WithExifIfd = true, WithIfd1 = true;
    // Starts with the JPEG start marker and ends with the end marker, so it passes for a tiny
    // picture of 14 bytes.
    std::vector<uint8_t> Thumb{0xFF, 0xD8, 0xFF, 0xDB, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0xD9};
    size_t ThumbPad = 0;       // bytes between the directories and the thumbnail
    std::vector<uint8_t> Pre;  // segments between SOI and APP1
    std::string Signature = "Exif";
    uint16_t Compression = 6;
    bool WithCompression = true;  // IFD1 carries a Compression entry

    uint16_t U16(uint16_t v) const { return v; }
    void Put16(std::vector<uint8_t>& b, uint16_t v) const {
        if (Big) {
            b.push_back(uint8_t(v >> 8));
            b.push_back(uint8_t(v));
        } else {
            b.push_back(uint8_t(v));
            b.push_back(uint8_t(v >> 8));
        }
    }
    void Put32(std::vector<uint8_t>& b, uint32_t v) const {
        if (Big) {
            for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
        } else {
            for (int s = 0; s <= 24; s += 8) b.push_back(uint8_t(v >> s));
        }
    }
    // Overwrites four bytes in place and doesn't grow b, so the caller keeps at + 4 within its
    // size.
    void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) const {
        std::vector<uint8_t> t;
        Put32(t, v);
        for (int i = 0; i < 4; ++i) b[at + i] = t[i];
    }

    // The closing NUL is part of the count: "45" gives three bytes, which still fit in the entry.
    // A count of 0 or more pads with zeros or cuts, and a cut may take the NUL with it.
    FxEntry Ascii(uint16_t tag, const std::string& s, int count = -1) const {
        std::vector<uint8_t> b(s.begin(), s.end());
        b.push_back(0);
        if (count >= 0) b.resize(size_t(count), 0);
        return {tag, 2, uint32_t(b.size()), b};
    }
    // A short sits at the front of the four-byte value field in either byte order: 6 becomes 00 06
    // 00 00 in a big-endian block and 06 00 00 00 in a little-endian one.
    FxEntry Short(uint16_t tag, uint16_t v) const {
        std::vector<uint8_t> b;
        Put16(b, v);
        b.push_back(0);
        b.push_back(0);
        return {tag, 3, 1, b};
    }
    FxEntry Long(uint16_t tag, uint32_t v) const {
        std::vector<uint8_t> b;
        Put32(b, v);
        return {tag, 4, 1, b};
    }
    // Eight bytes, so the value lands in the data area. The signed type differs in its type number
    // alone; a negative part is passed as its two's complement bits.
    FxEntry Rational(uint16_t tag, uint32_t n, uint32_t d, bool sign = false) const {
        std::vector<uint8_t> b;
        Put32(b, n);
        Put32(b, d);
        return {tag, uint16_t(sign ? 10 : 5), 1, b};
    }
    FxEntry Undefined(uint16_t tag, const std::vector<uint8_t>& v) const { return {tag, 7, uint32_t(v.size()), v}; }

    // Has to agree with what WriteIfd appends: values of up to four bytes cost nothing here,
    // longer ones are rounded up to an even size, so 13 bytes count as 14.
    static size_t DataSize(const std::vector<FxEntry>& es) {
        size_t n = 0;
        for (const auto& e : es)
            if (e.Bytes.size() > 4) n += (e.Bytes.size() + 1) & ~size_t(1);
        return n;
    }
    // Entry count, 12 bytes per entry, link to the next directory, then the data. Three entries
    // with short values take 2 + 36 + 4 = 42 bytes.
    static size_t IfdSize(const std::vector<FxEntry>& es) { return 2 + 12 * es.size() + 4 + DataSize(es); }

    // Writes one directory at the end of b; fix gives replacement values for pointer tags.
    template <class F>
    void WriteIfd(std::vector<uint8_t>& b, const std::vector<FxEntry>& es, uint32_t next, F fix) const {
        // Offsets are taken from the start of b, so b must begin with the TIFF header and hold
        // nothing before it.
        size_t start = b.size();
        size_t data = start + 2 + 12 * es.size() + 4;
        Put16(b, uint16_t(es.size()));
        std::vector<uint8_t> area;
        for (const auto& e : es) {
            Put16(b, e.Tag);
            Put16(b, e.Type);
            Put32(b, e.Count);
            uint32_t v = 0;
            // A value from the callback wins over the entry's own bytes; this is how pointers get
            // their final offsets.
            if (fix(e.Tag, v)) {
                Put32(b, v);
            } else if (e.Bytes.size() > 4) {
                Put32(b, uint32_t(data + area.size()));
                area.insert(area.end(), e.Bytes.begin(), e.Bytes.end());
                // Keeps the next value at an even offset; DataSize counts the same padding byte.
                if (area.size() & 1) area.push_back(0);
            } else {
                std::vector<uint8_t> v4 = e.Bytes;
                v4.resize(4, 0);
                b.insert(b.end(), v4.begin(), v4.end());
            }
        }
        Put32(b, next);
        b.insert(b.end(), area.begin(), area.end());
    }

    // Works on copies of the lists, so repeated calls don't pile up pointer entries. The pointers
    // go in with value 0 first, because their entries must be counted before any offset can be
    // known.
    std::vector<uint8_t> Tiff() const {
        std::vector<FxEntry> i0 = Ifd0, ex = Exif, i1 = Ifd1;
        if (WithExifIfd) i0.push_back(Long(34665, 0));
        if (WithIfd1) {
            if (WithCompression) i1.insert(i1.begin(), Short(259, Compression));
            i1.push_back(Long(513, 0));
            i1.push_back(Long(514, uint32_t(Thumb.size())));
        }
        // The header takes 8 bytes. With an empty Ifd0 and the EXIF pointer added, IFD0 takes 18
        // bytes and the EXIF directory starts at 26.
        size_t at0 = 8, atEx = at0 + IfdSize(i0), at1 = atEx + (WithExifIfd ? IfdSize(ex) : 0);
        size_t atThumb = at1 + (WithIfd1 ? IfdSize(i1) : 0) + ThumbPad;
        std::vector<uint8_t> b;
        if (Big) {
            b.push_back('M');
            b.push_back('M');
        } else {
            b.push_back('I');
            b.push_back('I');
        }
        Put16(b, 42);
        Put32(b, 8);
        WriteIfd(b, i0, WithIfd1 ? uint32_t(at1) : 0, [&](uint16_t t, uint32_t& v) {
            if (t == 34665 && WithExifIfd) {
                v = uint32_t(atEx);
                return true;
            }
            return false;
        });
        if (WithExifIfd) WriteIfd(b, ex, 0, [](uint16_t, uint32_t&) { return false; });
        if (WithIfd1) {
            WriteIfd(b, i1, 0, [&](uint16_t t, uint32_t& v) {
                if (t == 513) {
                    v = uint32_t(atThumb);
                    return true;
                }
                return false;
            });
            // Fills the ThumbPad gap with zeros, so that the thumbnail starts exactly where tag
            // 513 points.
            b.resize(atThumb, 0);
            b.insert(b.end(), Thumb.begin(), Thumb.end());
        }
        return b;
    }

    // The EXIF segment, marker included.
    std::vector<uint8_t> App1() const {
        std::vector<uint8_t> t = Tiff();
        // The length counts its own two bytes and the six of the signature but not the marker. It
        // has 16 bits, so the TIFF block may hold at most 65527 bytes, and Signature must be four
        // characters long.
        size_t len = 2 + 6 + t.size();
        std::vector<uint8_t> j{0xFF, 0xE1, uint8_t(len >> 8), uint8_t(len)};
        for (char c : Signature) j.push_back(uint8_t(c));  // an insert of the four bytes trips GCC 12's bounds check
        j.push_back(0);
        j.push_back(0);
        j.insert(j.end(), t.begin(), t.end());
        return j;
    }

    // A real JPEG with the EXIF segment put after its JFIF segment (or after SOI without one).
    std::vector<uint8_t> Into(const std::vector<uint8_t>& jpeg) const {
        size_t at = 2;
        // The JFIF length is counted from byte 4, so a length of 16 puts the EXIF segment at byte
        // 20.
        if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) at = 4 + size_t(jpeg[4] << 8 | jpeg[5]);
        std::vector<uint8_t> a = App1(), j(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(at));
        j.insert(j.end(), a.begin(), a.end());
        j.insert(j.end(), jpeg.begin() + std::ptrdiff_t(at), jpeg.end());
        return j;
    }

    std::vector<uint8_t> Jpeg() const {
        std::vector<uint8_t> j{0xFF, 0xD8};
        j.insert(j.end(), Pre.begin(), Pre.end());
        std::vector<uint8_t> a = App1();
        j.insert(j.end(), a.begin(), a.end());
        // a stand-in picture body after the segment
        j.push_back(0xFF);
        j.push_back(0xDB);
        // None of these 64 values is 0xFF, so the body holds no accidental marker.
        for (int i = 0; i < 64; ++i) j.push_back(uint8_t(i * 7 + 1));
        j.push_back(0xFF);
        j.push_back(0xD9);
        return j;
    }
    size_t App1Pos() const { return 2 + Pre.size(); }
    // Marker, length and signature take 2 + 2 + 6 bytes; with an empty Pre the TIFF header is at
    // byte 12.
    size_t TiffStart() const { return App1Pos() + 10; }
    // Repeats the size sums of Tiff, so a change of the layout there must be made here too. It
    // holds only while WithIfd1 is set. The thumbnail length can stay 0, as it doesn't change the
    // size of the entry.
    size_t ThumbTiffOffset() const {
        std::vector<FxEntry> i0 = Ifd0, i1 = Ifd1;
        if (WithExifIfd) i0.push_back(Long(34665, 0));
        if (WithCompression) i1.insert(i1.begin(), Short(259, Compression));
        i1.push_back(Long(513, 0));
        i1.push_back(Long(514, 0));
        return 8 + IfdSize(i0) + (WithExifIfd ? IfdSize(Exif) : 0) + IfdSize(i1) + ThumbPad;
    }

    // A typical camera picture.
    static ExifFixture Camera(bool big) {
        ExifFixture f;
        f.Big = big;
        f.Ifd0 = {f.Ascii(271, "NIKON CORPORATION"), f.Ascii(272, "NIKON D70   "), f.Short(274, 6),
                  f.Ascii(306, "2007:01:02 03:04:06")};
        // Tests replace or erase entries by index, such as 3 for the ISO value and 4 for the shot
        // date, so the order here and in Ifd0 must stay.
        f.Exif = {f.Rational(33434, 1, 640),
                  f.Rational(33437, 56, 10),
                  f.Short(34850, 2),
                  f.Short(34855, 200),
                  f.Ascii(36867, "2006:06:27 12:12:12"),
                  f.Rational(37380, 1, 3, true),
                  f.Short(37383, 5),
                  f.Short(37385, 0x19),
                  f.Rational(37386, 180, 10),
                  f.Ascii(37521, "45"),
                  f.Short(40962, 3008),
                  f.Short(40963, 2000)};
        return f;
    }
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A file that can't be opened gives an empty vector.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A fresh folder below the temporary folder, removed at the end of the test.
struct TTempDir {
    std::string Path;
    TTempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "tovarel_plXXXXXX").string();
        // mkdtemp writes the final name over the X characters in t, so t must be a writable string
        // of its own. The slash added next lets operator/ simply append a name.
        Path = mkdtemp(t.data());
        Path += "/";
    }
    ~TTempDir() {
        std::error_code ec;
        // Rights come back first, since a folder without write permission can't be emptied.
        std::filesystem::permissions(Path, std::filesystem::perms::owner_all, ec);
        for (auto& e : std::filesystem::recursive_directory_iterator(Path, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(Path, ec);
    }
    std::string operator/(const std::string& n) const { return Path + n; }
};
