/*
 * Reads the EXIF orientation of JPEG files and rewrites it in place. ParseJpegExif walks the
 * segments and leaves the value, the byte order and the value's position in the context.
 * ReadPictExif copies the result to a picture record, while WriteExifOrientation parses the file
 * again and overwrites two bytes. Both work on the first 128 KB, read from the start of the file,
 * so positions in the buffer are also file positions.
 */
#include "imaging/core/PictRecordStandIn.h"

#include <cstdio>
#include <fstream>

#include "imaging/core/Graphic.h"
#include "imaging/core/Picture.h"

std::unique_ptr<TPictInfo> NewPictInfo() { return std::make_unique<TPictInfo>(); }

void ClearExifInfo(TExifContext& ctx) { ctx = TExifContext{}; }

// True means that an Exif block was found, not that it has an Orientation tag; OrientValueAt is
// set only when the tag is there.
bool ParseJpegExif(const uint8_t* d, size_t n, TExifContext& ctx) {
    ClearExifInfo(ctx);
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    size_t pos = 2;
    while (pos + 4 <= n) {
        if (d[pos] != 0xFF) return false;
        uint8_t marker = d[pos + 1];
        // A marker may be preceded by extra FF bytes, which are passed one at a time.
        if (marker == 0xFF) { ++pos; continue; }
        // Compressed picture data or the end of the image follows, so the search stops.
        if (marker == 0xDA || marker == 0xD9) return false;
        // The length counts its own two bytes but not the marker. A segment at 2 with length 16
        // has its 14 bytes at 6 to 19, and the next marker is at 20.
        size_t len = (static_cast<size_t>(d[pos + 2]) << 8) | d[pos + 3];
        if (len < 2 || pos + 2 + len > n) return false;
        const uint8_t* seg = d + pos + 4;
        size_t segLen = len - 2;
        // Fourteen bytes are the six of the signature and the eight of the TIFF header, which the
        // reads below need.
        if (marker == 0xE1 && segLen >= 14 && std::equal(seg, seg + 6, "Exif\0\0")) {
            const uint8_t* t = seg + 6;
            size_t tn = segLen - 6;
            bool be = t[0] == 'M' && t[1] == 'M';
            if (!be && !(t[0] == 'I' && t[1] == 'I')) return false;
            auto u16 = [&](size_t o) -> uint32_t { return be ? (t[o] << 8) | t[o + 1] : t[o] | (t[o + 1] << 8); };
            auto u32 = [&](size_t o) -> uint32_t {
                return be ? (static_cast<uint32_t>(t[o]) << 24) | (t[o + 1] << 16) | (t[o + 2] << 8) | t[o + 3]
                          : t[o] | (t[o + 1] << 8) | (t[o + 2] << 16) | (static_cast<uint32_t>(t[o + 3]) << 24);
            };
            ctx.HasExif = true;
            ctx.BigEndian = be;
            // Offsets inside the block count from the TIFF header at t, not from the start of the
            // file.
            uint32_t ifd = u32(4);
            if (ifd + 2 > tn) return true;
            uint32_t count = u16(ifd);
            for (uint32_t i = 0; i < count; ++i) {
                // Entries of 12 bytes follow the two-byte count. A directory that is cut off is
                // read as far as whole entries go.
                size_t e = ifd + 2 + 12 * static_cast<size_t>(i);
                if (e + 12 > tn) break;
                // Type 3 is a 16-bit number, held in the entry itself from byte 8.
                if (u16(e) == 0x0112 && u16(e + 2) == 3) {
                    ctx.Orientation = static_cast<int>(u16(e + 8));
                    // Converted to a file position: a segment at 2 and an entry at 10 give 2 + 4 +
                    // 6 + 10 + 8 = 30.
                    ctx.OrientValueAt = static_cast<int64_t>(pos + 4 + 6 + e + 8);
                    break;
                }
            }
            return true;
        }
        pos += 2 + len;
    }
    return false;
}

uint8_t GetPictKindByName(const std::string& fileName) {
    std::string e = LowerExt(fileName);
    if (e == ".jpg" || e == ".jpeg" || e == ".jpe" || e == ".jfif") return 1;
    return 255;
}

namespace {
std::vector<uint8_t> ReadHead(const std::string& fileName, size_t limit) {
    std::vector<uint8_t> buf(limit);
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return {};
    in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(limit));
    // Shorter files give fewer bytes than the limit.
    buf.resize(static_cast<size_t>(in.gcount()));
    return buf;
}
}  // namespace

void ReadPictExif(const std::string& fileName, TPictInfo* info, bool force) {
    if (!info) return;
    // A record whose kind is already known is not read again unless forced.
    if (force || info->Kind < 2 || info->Kind == 255) {
        if (GetPictKindByName(fileName) == 1) {
            std::vector<uint8_t> head = ReadHead(fileName, 128 * 1024);
            if (!head.empty()) {
                TExifContext ctx;
                bool exif = ParseJpegExif(head.data(), head.size(), ctx);
                info->Kind = exif ? 3 : 2;
                // Missing or invalid values count as 1, upright.
                info->ExifOrientation = static_cast<uint8_t>(ctx.Orientation >= 1 && ctx.Orientation <= 8 ? ctx.Orientation : 1);
            }
        }
    }
    // Set even when the file was not read or is no JPEG.
    info->InfoRead = 1;
}

int WriteExifOrientation(const std::string& fileName, TExifContext& ctx, int value, bool force) {
    std::vector<uint8_t> head = ReadHead(fileName, 128 * 1024);
    if (head.empty() || !ParseJpegExif(head.data(), head.size(), ctx)) return 0;
    if (ctx.OrientValueAt < 0) return 0;  // no Orientation tag to rewrite in place
    (void)force;
    // Opening for reading and writing keeps the content; output alone would empty the file.
    std::fstream f(fileName, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) return 0;
    uint8_t v[2];
    // The value must be in the file's own byte order; 1 to 8 fits the low byte.
    if (ctx.BigEndian) { v[0] = 0; v[1] = static_cast<uint8_t>(value); }
    else { v[0] = static_cast<uint8_t>(value); v[1] = 0; }
    f.seekp(ctx.OrientValueAt);
    f.write(reinterpret_cast<const char*>(v), 2);
    return f ? 1 : 0;
}
