/*
 * Loads a picture and writes it as a JPEG or lossless bitmap tag. A JPEG normally stays on disk
 * and is read when the tag is written; a recoded one is held in FData. Other pictures go through
 * the BMP reader, AnalyzeFormat derives their layout, and EncodeLossless compresses them on the
 * first write. Empty FData is the sign that encoding is still due, so loaders clear it, and
 * palette changes have to come before the encoding to reach the output.
 */
#include "swf/FlashImage.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "base/core/ReadRegularFile.h"
#include "swf/BitmapReaders.h"
#include "swf/BitmapTags.h"
#include "swf/FlashMovie.h"
#include "swf/JpegRecode.h"

std::vector<uint8_t> ZCompress(const uint8_t* data, size_t size) {
    // The bound is the worst case for this input. The call replaces n with the size really used,
    // and the resize below trims the buffer to it.
    uLongf n = compressBound(uLong(size));
    std::vector<uint8_t> out(n);
    if (compress2(out.data(), &n, data, uLong(size), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw ESWFError("Compression failed");
    out.resize(n);
    return out;
}

// Walks the marker segments after the two start bytes until a frame header or the scan data
// settles the answer. Damaged or truncated data gives false.
bool JPEGIsProgressive(const uint8_t* d, size_t n) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    size_t p = 2;
    // Four bytes must remain, because the length is read from p + 2 and p + 3.
    while (p + 4 <= n) {
        if (d[p] != 0xFF) return false;
        uint8_t m = d[p + 1];
        // A marker may be preceded by extra 0xFF fill bytes, so step one byte and look again.
        if (m == 0xFF) {
            ++p;
            continue;
        }
        // These are the progressive frame headers. The other frame headers, or a scan start, end
        // the search below; C4, C8 and CC lie in the same range but are not frames.
        if (m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE) return true;
        if ((m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) || m == 0xDA) return false;
        // These markers stand alone, with no length field to skip by.
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            p += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker. At p = 2 with length bytes 00
        // 10, p becomes 2 + 2 + 16 = 20.
        p += 2 + ((size_t(d[p + 2]) << 8) | d[p + 3]);
    }
    return false;
}

static std::vector<uint8_t> ReadImageFile(const std::string& name) {
    return ReadRegularFileOrThrow<EFlashImageError, std::vector<uint8_t>>(name, kMaxImageFileSize);
}

TFlashImage::TFlashImage(TFlashMovie* owner, const std::string& fileName) : TFlashIDObject(owner) {
    if (!fileName.empty()) LoadFromFile(fileName);
}

TFlashImage::~TFlashImage() = default;

TBMPReader& TFlashImage::BMP() {
    if (!FBMP) FBMP = std::make_unique<TBMPReader>();
    return *FBMP;
}

void TFlashImage::LoadFromFile(const std::string& fileName) {
    FileName = fileName;
    size_t dot = fileName.rfind('.'), slash = fileName.rfind('/');
    // A dot counts only after the last slash: "a.b/pic" has its dot at 1 and its slash at 3, so
    // the extension is empty and the load ends in the exception below.
    std::string ext =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : fileName.substr(dot + 1);
    for (auto& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    JPEG = false;
    HasAlpha = false;
    if (ext == "JPG" || ext == "JPEG") {
        JPEG = true;
        uint16_t w = 0, h = 0;
        GetJPEGSize(fileName, w, h);
        Width = int16_t(w);
        Height = int16_t(h);
        FData.Clear();
        DataKind = dkJPEGFile;
        // A zero size from GetJPEGSize is the cue to decode the file, which supplies the real
        // dimensions.
        if (FConvertProgressive && (w == 0 || h == 0)) ReencodeIfProgressive();
        return;
    }
    if (ext == "BMP") {
        BMP().LoadFromFile(fileName);
        FData.Clear();
        AnalyzeFormat();
        return;
    }
    throw EFlashImageError("Image format \"" + ext + "\" not supported!");
}

// Decodes the file for its size, and keeps the recoded bytes only if the source was progressive.
// Otherwise DataKind stays dkJPEGFile and the file is read again on writing.
void TFlashImage::ReencodeIfProgressive() {
    std::vector<uint8_t> file = ReadImageFile(FileName);
    bool progressive = JPEGIsProgressive(file.data(), file.size());
    int w = 0, h = 0;
    std::vector<uint8_t> out;
    RecodeJPEG(file, progressive, w, h, out);
    Width = int16_t(w);
    Height = int16_t(h);
    if (!progressive) return;  // a JPEG by name of the decoded size
    FData.Clear();
    FData.Write(out.data(), out.size());
    DataKind = dkJPEGMemory;
}

void TFlashImage::SetConvertProgressive(bool on) {
    bool was = FConvertProgressive;
    FConvertProgressive = on;
    // Acts only on the change from off to on, and only while the JPEG is still backed by its file.
    if (on && !was && JPEG && DataKind == dkJPEGFile) ReencodeIfProgressive();
}

void TFlashImage::AnalyzeFormat() {
    TBMPReader& r = BMP();
    Width = int16_t(r.Width());
    Height = int16_t(r.Height());
    ColorCount = 0;
    DataKind = dkLossless;
    switch (r.BitCount()) {
    case 1:
    case 4:
    case 8:
        Format = 3;
        // The count has to be set before SetColorAlpha is called, since that rejects any index at
        // or above ColorCount.
        ColorCount = r.CountColors();
        // Rows of one-byte pixels are rounded up to a multiple of four: width 5 gives (5 + 3) / 4
        // * 4 = 8.
        PaddedWidth = uint16_t((Width + 3) / 4 * 4);
        if (r.TransparentIndex >= 0) SetColorAlpha(r.TransparentIndex, 0);
        break;
    case 16:
        Format = 4;
        // Two-byte pixels need an even count to fill four-byte units: width 5 gives 6.
        PaddedWidth = uint16_t((Width + 1) / 2 * 2);
        break;
    case 24:
        Format = 5;
        PaddedWidth = uint16_t(Width);
        break;
    default:
        Format = 1;
        PaddedWidth = uint16_t(Width);
        HasAlpha = true;
        break;
    }
}

void TFlashImage::LoadFromBitmap(const TDibBitmap& bitmap) { LoadFromView(ViewOfBitmap(bitmap)); }

void TFlashImage::LoadFromView(const TBitmapView& b) {
    TBMPReader& r = BMP();
    int bits = b.BitCount;
    int red = 0, green = 0, blue = 0;
    if (bits == 16 && b.GreenMask == 0x07E0) {
        red = 5;
        green = 6;
        blue = 5;
    }
    r.SetSize(nullptr, b.Width, blue, green, red, bits, b.Height);
    // The shorter of the two strides is copied, so neither row is overrun.
    size_t n = std::min<size_t>(b.Stride, size_t(r.Stride()));
    // The reader keeps the bottom row first. With height 3, source row 0 goes to reader row 2.
    for (int y = 0; y < b.Height; ++y)
        std::copy(b.Bits + b.Stride * y, b.Bits + b.Stride * y + n, r.Row(b.Height - 1 - y));
    // Takes whole four-byte entries, at most 256; a palette of 10 bytes yields two.
    for (size_t i = 0; i * 4 + 3 < b.Palette.size() && i < 256; ++i)
        r.Colors[i] = TBMPColor{b.Palette[4 * i], b.Palette[4 * i + 1], b.Palette[4 * i + 2], b.Palette[4 * i + 3]};
    // An index left from an earlier picture would make AnalyzeFormat clear an entry of this one.
    r.TransparentIndex = -1;
    if (bits <= 8) r.CheckPaletteAlpha();
    FData.Clear();
    JPEG = false;
    HasAlpha = false;
    AnalyzeFormat();
}

void TFlashImage::LoadDataFromStream(TStream& source, bool jpeg, int width, int height, uint8_t format, int colorCount,
                                     bool alpha) {
    // The bytes are stored as they come, so lossless data must already be compressed and laid out
    // for the given format. With FData filled, WriteToStream does not encode.
    FData.Clear();
    source.SetPosition(0);
    FData.CopyFrom(source, source.Size());
    DataKind = dkMemory;
    JPEG = jpeg;
    Width = int16_t(width);
    Height = int16_t(height);
    if (!jpeg) {
        PaddedWidth = uint16_t(width);
        Format = format;
        HasAlpha = alpha;
        ColorCount = colorCount;
    }
}

void TFlashImage::SetColorAlpha(int index, uint8_t alpha) {
    if (!FBMP || index < 0 || index >= ColorCount || index > 255) return;
    HasAlpha = true;
    TBMPColor& c = FBMP->Colors[index];
    c.Alpha = alpha;
    // A fully transparent entry also loses its colour, as transparent 32-bit pixels do in
    // EncodeLossless.
    if (alpha == 0) c.Red = c.Green = c.Blue = 0;
}

// Gives the alpha in the top byte of v to each palette entry with the same colour. Red is the
// lowest byte: 0x00FF00FF means red 255, green 0, blue 255, alpha 0. HasAlpha is set even if no
// entry matches.
void TFlashImage::SetTransparentColor(uint32_t v) {
    if (!FBMP || Format != 3) return;
    HasAlpha = true;
    uint8_t r = uint8_t(v), g = uint8_t(v >> 8), b = uint8_t(v >> 16), a = uint8_t(v >> 24);
    for (int i = 0; i < ColorCount && i < 256; ++i) {
        TBMPColor& c = FBMP->Colors[i];
        if (c.Red == r && c.Green == g && c.Blue == b) {
            c.Alpha = a;
            if (a == 0) c.Red = c.Green = c.Blue = 0;
        }
    }
}

// 16-bit pixel to 0RRRRRGGGGGBBBBB by the picture's channel masks.
static uint16_t ToPix15(uint16_t v, const TBMPReader& r) {
    auto channel = [v](uint32_t mask, int shift, int bits) -> uint32_t {
        if (bits <= 0) return 0;
        uint32_t c = (v & mask) >> shift;
        // Wide channels drop their low bits and narrow ones are shifted up. A full 6-bit green of
        // 63 becomes 31; a full 4-bit channel of 15 becomes 30.
        return bits >= 5 ? c >> (bits - 5) : c << (5 - bits);
    };
    return uint16_t((channel(r.RedMask(), r.RedShift, r.RedBits) << 10) |
                    (channel(r.GreenMask(), r.GreenShift, r.GreenBits) << 5) |
                    channel(r.BlueMask(), r.BlueShift, r.BlueBits));
}

void TFlashImage::EncodeLossless() {
    if (Format == 0) AnalyzeFormat();
    TBMPReader& r = BMP();
    const int w = r.Width(), h = r.Height();
    // Padding is counted in pixels, so the 16-bit branch doubles it to get bytes.
    const int pad = std::max(0, int(PaddedWidth) - w);
    std::vector<uint8_t> raw;
    if (Format == 1) {
        HasAlpha = true;
        bool useAlpha = false;
        // Alpha bytes count only for an image without an owner, and only if at least one is
        // nonzero. Otherwise each pixel is written with alpha 0xFF, so a picture whose alpha was
        // left at zero does not vanish.
        if (!Owner())
            for (int y = 0; y < h && !useAlpha; ++y)
                for (int x = 0; x < w; ++x)
                    if (r.Row(y)[4 * x + 3] != 0) {
                        useAlpha = true;
                        break;
                    }
        raw.reserve(size_t(w) * h * 4);
        // Reader rows run bottom up and the tag wants the top row first, hence the descending
        // loops in each branch.
        for (int y = h - 1; y >= 0; --y) {
            const uint8_t* row = r.Row(y);
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = row + 4 * x;
                uint8_t a = useAlpha ? p[3] : 0xFF;
                if (a == 0) {
                    raw.insert(raw.end(), {0, 0, 0, 0});
                } else {
                    raw.insert(raw.end(), {a, p[2], p[1], p[0]});
                }
            }
        }
    } else if (Format == 3) {
        // The colour table precedes the pixels in the same compressed block. An entry takes four
        // bytes with alpha and three without, which must agree with the tag class WriteToStream
        // picks from HasAlpha.
        for (int i = 0; i < ColorCount; ++i) {
            raw.insert(raw.end(), {r.Colors[i].Red, r.Colors[i].Green, r.Colors[i].Blue});
            if (HasAlpha) raw.push_back(r.Colors[i].Alpha);
        }
        const int bits = r.BitCount();
        for (int y = h - 1; y >= 0; --y) {
            const uint8_t* row = r.Row(y);
            for (int x = 0; x < w; ++x) {
                // Packed pixels are widened to one byte each, leftmost from the high bits. Byte
                // 0xA7 at 4 bits gives 0x0A, then 0x07; at 1 bit, x = 10 reads bit 5 of row[1].
                if (bits == 8) raw.push_back(row[x]);
                else if (bits == 4) raw.push_back((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
                else raw.push_back((row[x >> 3] >> (7 - (x & 7))) & 1);
            }
            raw.insert(raw.end(), size_t(pad), 0);
        }
    } else if (Format == 4) {
        for (int y = h - 1; y >= 0; --y) {
            const uint8_t* row = r.Row(y);
            for (int x = 0; x < w; ++x) {
                uint16_t v = ToPix15(uint16_t(row[2 * x] | (row[2 * x + 1] << 8)), r);
                // The reader's value is low byte first, the tag's is high byte first.
                raw.push_back(uint8_t(v >> 8));
                raw.push_back(uint8_t(v));
            }
            raw.insert(raw.end(), size_t(pad) * 2, 0);
        }
    } else {
        raw.reserve(size_t(w) * h * 4);
        for (int y = h - 1; y >= 0; --y) {
            const uint8_t* row = r.Row(y);
            // Four bytes a pixel keep the rows aligned, so no padding is added.
            for (int x = 0; x < w; ++x) raw.insert(raw.end(), {0xFF, row[3 * x + 2], row[3 * x + 1], row[3 * x]});
        }
    }
    std::vector<uint8_t> z = ZCompress(raw.data(), raw.size());
    FData.Clear();
    FData.Write(z.data(), z.size());
    DataKind = dkLossless;
}

void TFlashImage::WriteJPEGData(TBitsEngine& BE) {
    static const uint8_t pre[4] = {0xFF, 0xD9, 0xFF, 0xD8};
    BE.WriteBytes(pre, 4);
    if (DataKind == dkJPEGFile) {
        // The file must still be readable at this point, as loading kept only its name and size.
        std::vector<uint8_t> file = ReadImageFile(FileName);
        BE.WriteBytes(file.data(), file.size());
    } else {
        BE.WriteBytes(FData.Memory(), size_t(FData.Size()));
    }
}

void TFlashImage::WriteToStream(TBitsEngine& BE) {
    if (JPEG) {
        std::unique_ptr<TSWFDefineBits> tag;
        if (FAlpha.Size() > 0) {
            auto t3 = std::make_unique<TSWFDefineBitsJPEG3>();
            // The callbacks capture this, which is fine because the tag lives no longer than this
            // call.
            t3->OnAlphaDataWrite = [this](TSWFDefineBitsJPEG3*, TBitsEngine& be) {
                std::vector<uint8_t> z = ZCompress(FAlpha.Memory(), size_t(FAlpha.Size()));
                be.WriteBytes(z.data(), z.size());
            };
            tag = std::move(t3);
        } else {
            tag = std::make_unique<TSWFDefineBitsJPEG2>();
        }
        tag->CharacterId = GetCharacterId();
        tag->OnDataWrite = [this](TSWFDataObject*, TBitsEngine& be) { WriteJPEGData(be); };
        tag->WriteToStream(BE);
        return;
    }
    // Must come before the HasAlpha test below, since encoding a 32-bit picture sets that flag.
    if (FData.Size() == 0) EncodeLossless();
    std::unique_ptr<TSWFDefineBitsLossless> tag;
    if (HasAlpha) tag = std::make_unique<TSWFDefineBitsLossless2>();
    else tag = std::make_unique<TSWFDefineBitsLossless>();
    tag->CharacterId = GetCharacterId();
    // The tag has one format code, 5, for both the 24- and 32-bit layouts; the tag class tells
    // them apart.
    tag->BitmapFormat = Format == 1 ? 5 : Format;
    tag->BitmapWidth = uint16_t(Width);
    tag->BitmapHeight = uint16_t(Height);
    // The field holds the count less one, so 256 colours fit in a byte as 255.
    if (Format == 3) tag->BitmapColorTableSize = uint8_t(ColorCount - 1);
    tag->OnDataWrite = [this](TSWFDataObject*, TBitsEngine& be) {
        be.WriteBytes(FData.Memory(), size_t(FData.Size()));
    };
    tag->WriteToStream(BE);
}

void TFlashImage::Assign(const TBasedSWFObject& Source) {
    TFlashIDObject::Assign(Source);
    auto* s = dynamic_cast<const TFlashImage*>(&Source);
    if (!s) return;
    ColorCount = s->ColorCount;
    Height = s->Height;
    PaddedWidth = s->PaddedWidth;
    Width = s->Width;
    DataKind = s->DataKind;
    Format = s->Format;
    JPEG = s->JPEG;
    FileName = s->FileName;
    HasAlpha = s->HasAlpha;
    FConvertProgressive = s->FConvertProgressive;
    // The streams are copied byte by byte. If the source is not yet encoded, FData stays empty and
    // the copy encodes from its own reader on its first write.
    FData.Clear();
    FData.Write(s->FData.Memory(), size_t(s->FData.Size()));
    FAlpha.Clear();
    FAlpha.Write(s->FAlpha.Memory(), size_t(s->FAlpha.Size()));
    if (s->FBMP) FBMP = std::make_unique<TBMPReader>(*s->FBMP);
}
