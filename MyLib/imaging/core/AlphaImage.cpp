/*
 * Loads picture files into a TAlphaScan, which pairs a 24-bit colour scan with an optional 8-bit
 * mask where 0 is opaque and 255 fully transparent. LoadAlphaScanFile picks the loader by
 * extension, and LoadAlphaScanOriented adds the turn asked for by the picture's EXIF data. A .jpa
 * goes through TAlphaJPEG, which puts the mask straight into its target scan during Load and moves
 * the colour there afterwards. Key colours of PNG and GIF pictures end up in BuildKeyMask and
 * SetMaskForColor. AlphaKind tells how the mask came about: 0 for none, 1 for a single key colour,
 * 2 for a free mask.
 */
#include "imaging/core/AlphaImage.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "imaging/core/BitmapConvert.h"
#include "imaging/core/GifImage.h"
#include "imaging/core/JpegImage.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/Picture.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PngImage.h"
#include "pictinfo/core/ExifReader.h"

namespace {

int32_t I32(const uint8_t* p) {
    // The top byte is shifted as unsigned because it can reach the sign bit of an int.
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
}

bool SectionInside(const TJpaSection& s, int64_t fileSize) {
    if (s.Size < 0) return false;
    if (s.Size == 0) return true;
    // In a file of 1000 bytes, a section at offset 900 passes with size 100 and fails with 101.
    return s.Offset >= 0 && s.Offset <= fileSize && s.Size <= fileSize - s.Offset;
}

// The section's bytes; empty when it holds none.
std::vector<uint8_t> ReadSection(std::ifstream& in, const TJpaSection& s) {
    std::vector<uint8_t> out;
    if (s.Size <= 0) return out;
    out.resize(static_cast<size_t>(s.Size));
    // An earlier short read leaves the stream's fail flag set, and seekg would then do nothing.
    in.clear();
    in.seekg(s.Offset);
    if (!in.read(reinterpret_cast<char*>(out.data()), s.Size)) out.clear();
    return out;
}

// 24-bit copy of a decoded bitmap, alpha dropped.
std::unique_ptr<TDibBitmap> Opaque24(const TDibBitmap& b) {
    auto out = std::make_unique<TDibBitmap>(b.Width(), b.Height(), 24, TDibBitmap::NoFill);
    for (int y = 0; y < b.Height(); ++y) b.RowTo24(y, out->ScanLine(y));
    return out;
}

uint8_t Luminance(const uint8_t* bgr) {
    // The weights add up to 1000 and the 500 rounds to nearest, so white stays 255 and pure red
    // gives (299 * 255 + 500) / 1000 = 76.
    return static_cast<uint8_t>((114 * bgr[0] + 587 * bgr[1] + 299 * bgr[2] + 500) / 1000);
}

// Replaces whatever the scan held; a null bitmap just leaves it empty.
void AttachOwned(TBmpScan& scan, std::unique_ptr<TDibBitmap> b) {
    FreeScan(scan);
    if (b) AttachScanOwned(scan, std::move(b));
}

}  // namespace

// The fields of h are filled in before they are checked, so they count only when the result is
// true.
bool ParseJpaHeader(const uint8_t* d, size_t size, int64_t fileSize, TJpaHeader& h) {
    if (!d || size < JpaHeaderSize || std::memcmp(d, "ALPHAJPG", 8) != 0) return false;
    h.Width = I32(d + 12);
    h.Height = I32(d + 16);
    TJpaSection* sections[4] = {&h.PreviewSection, &h.ColorSection, &h.AlphaSection, &h.TextSection};
    // Four offset and size pairs lie back to back from byte 32, so the text section (i = 3) is
    // read at 56 and 60.
    for (int i = 0; i < 4; ++i) *sections[i] = TJpaSection{I32(d + 32 + 8 * i), I32(d + 36 + 8 * i)};
    h.BackColor = I32(d + 64);
    h.Window = TRect{I32(d + 68), I32(d + 72), I32(d + 76), I32(d + 80)};
    if (h.Width <= 0 || h.Height <= 0 || h.Width > (1 << 15) || h.Height > (1 << 15)) return false;
    for (auto* s : sections)
        if (!SectionInside(*s, fileSize)) return false;
    TRect& w = h.Window;
    // Only a window of positive size is clipped: in a picture 100 wide, -10..40 becomes 0..40. An
    // empty one passes as it is, and Load then applies no mask.
    if (w.Left < w.Right && w.Top < w.Bottom) {
        TRect clipped{std::max(w.Left, 0), std::max(w.Top, 0), std::min(w.Right, h.Width),
                      std::min(w.Bottom, h.Height)};
        if (clipped.Left >= clipped.Right || clipped.Top >= clipped.Bottom) return false;
        w = clipped;
    }
    return true;
}

// FTarget points into the object itself, so a member-wise copy would write to another reader's
// scan; this is why the class forbids copying.
TAlphaJPEG::TAlphaJPEG() : FTarget(&FOwn) {}

TAlphaJPEG::~TAlphaJPEG() { Clear(); }

// Frees the reader's own scan but not an outside target, so a result delivered through SetTarget
// outlives the reader. The parsed header stays until the next Load.
void TAlphaJPEG::Clear() {
    FreeAlphaScan(FOwn);
    FColor.reset();
    FPreview.reset();
    FText.clear();
}

// Null switches back to the reader's own scan. An outside target is only pointed to, so it must
// live as long as the reader uses it.
void TAlphaJPEG::SetTarget(TAlphaScan* target) {
    FTarget = target ? target : &FOwn;
    if (FTarget != &FOwn) FreeAlphaScan(FOwn);
}

// A missing preview or colour section fails the load, a missing mask does not. The mask goes
// directly to FTarget->Alpha, while the colour waits in FColor for LoadFromFile.
bool TAlphaJPEG::Load(const std::string& fileName, bool headerOnly) {
    Clear();
    FHeaderBytes.assign(JpaHeaderSize, 0);
    FHeader = TJpaHeader{};
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const int64_t fileSize = in.tellg();
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(FHeaderBytes.data()), JpaHeaderSize)) return false;
    if (!ParseJpaHeader(FHeaderBytes.data(), FHeaderBytes.size(), fileSize, FHeader)) return false;
    try {
        std::vector<uint8_t> preview = ReadSection(in, FHeader.PreviewSection);
        if (preview.empty()) return false;
        FPreview = DecodeJpeg(preview.data(), preview.size());
        if (!headerOnly) {
            std::vector<uint8_t> color = ReadSection(in, FHeader.ColorSection);
            if (color.empty()) return false;
            int cw = 0, ch = 0;
            ReadJpegSize(color.data(), color.size(), cw, ch);
            // cw and ch start at 0, which no accepted header has, so a size that was not found is
            // refused here, before the picture is decoded.
            if (cw != FHeader.Width || ch != FHeader.Height) return false;
            FColor = DecodeJpeg(color.data(), color.size());
            auto mask = std::make_unique<TDibBitmap>(FHeader.Width, FHeader.Height, 8);
            // Zero means opaque, so everything outside the window stays opaque, and so does the
            // window itself when no mask can be decoded.
            for (int y = 0; y < FHeader.Height; ++y) std::memset(mask->ScanLine(y), 0, mask->Stride());
            const TRect& w = FHeader.Window;
            std::vector<uint8_t> png = ReadSection(in, FHeader.AlphaSection);
            if (!png.empty() && w.Left < w.Right && w.Top < w.Bottom) {
                try {
                    std::unique_ptr<TDibBitmap> p = DecodePng(png.data(), png.size());
                    std::unique_ptr<TDibBitmap> p24 = p->BitCount() == 24 ? std::move(p) : Opaque24(*p);
                    const int pw = p24->Width(), ph = p24->Height(), ww = w.Width(), wh = w.Height();
                    for (int y = 0; y < wh; ++y) {
                        // Nearest-pixel scaling of the PNG to the window: with ph = 50 and wh =
                        // 100, row 99 reads PNG row 49. The product is taken in 64 bits so that
                        // large sizes do not overflow an int.
                        const uint8_t* src = p24->ScanLine(static_cast<int>(int64_t(y) * ph / wh));
                        // ParseJpaHeader has clipped the window to the picture, which keeps these
                        // writes within the mask.
                        uint8_t* dst = mask->ScanLine(w.Top + y) + w.Left;
                        for (int x = 0; x < ww; ++x) dst[x] = Luminance(src + 3 * (int64_t(x) * pw / ww));
                    }
                } catch (const std::exception&) {
                    // an unreadable mask leaves the picture opaque
                }
            }
            AttachOwned(FTarget->Alpha, std::move(mask));
        }
        std::vector<uint8_t> text = ReadSection(in, FHeader.TextSection);
        std::string line;
        for (uint8_t c : text) {
            if (c == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                FText.push_back(line);
                line.clear();
            } else {
                line.push_back(static_cast<char>(c));
            }
        }
        // Text that does not end in a line break still yields its last line.
        if (!line.empty()) FText.push_back(line);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool TAlphaJPEG::LoadFromFile(const std::string& fileName) {
    if (!Load(fileName, false)) return false;
    try {
        FTarget->TransColor = FHeader.BackColor;
        FTarget->Window = FHeader.Window;
        // The colour changes owner here, so ColorPicture() returns null after a successful
        // LoadFromFile.
        AttachOwned(FTarget->Color, std::move(FColor));
        if (FTarget->Color.Bitmap && FTarget->Alpha.Bitmap) {
            FTarget->AlphaKind = 2;
        } else {
            FTarget->AlphaKind = 0;
            FreeScan(FTarget->Alpha);
        }
        return true;
    } catch (...) {
        FreeAlphaScan(*FTarget);
        return false;
    }
}

std::string AlphaImageExt(const std::string& fileName) {
    std::string e = LowerExt(fileName);
    return e == ".png" || e == ".gif" || e == ".jpa" ? e : std::string();
}

bool LoadAlphaScanFromJpa(const std::string& fileName, TAlphaScan& a) {
    FreeAlphaScan(a);
    TAlphaJPEG reader;
    reader.SetTarget(&a);
    return reader.LoadFromFile(fileName);
}

// Touches only pixels whose three channels match exactly, so calls with different colours add up
// in one mask. On unequal bounds or other depths than 24 and 8 bits nothing is changed.
bool SetMaskForColor(TAlphaScan& a, TColor color, TBmpScan& mask, bool transparent) {
    if (!a.Color.Bitmap || !mask.Bitmap || a.Color.Bounds != mask.Bounds || a.Color.Bitmap->BitCount() != 24 ||
        mask.Bitmap->BitCount() != 8)
        return false;
    const uint8_t b = GetBValue(color), g = GetGValue(color), r = GetRValue(color);
    for (int y = 0; y < a.Color.Bounds.Bottom; ++y) {
        const uint8_t* p = a.Color.Rows[static_cast<size_t>(y)];
        uint8_t* m = mask.Rows[static_cast<size_t>(y)];
        for (int x = 0; x < a.Color.Bounds.Right; ++x, p += 3)
            if (p[0] == b && p[1] == g && p[2] == r) m[x] = transparent ? 255 : 0;
    }
    return true;
}

bool BuildKeyMask(TAlphaScan& a, TColor color) {
    try {
        if (!a.Color.Bitmap) return false;
        CreateScan(a.Alpha, a.Color.Bounds.Right, a.Color.Bounds.Bottom, 8);
        if (!a.Alpha.Bitmap) return false;
        // SetMaskForColor leaves unmatched pixels alone, so the new mask has to start out opaque.
        for (auto* row : a.Alpha.Rows) std::memset(row, 0, static_cast<size_t>(a.Alpha.Bounds.Right));
        if (!SetMaskForColor(a, color, a.Alpha, true)) {
            FreeScan(a.Alpha);
            return false;
        }
        return true;
    } catch (...) {
        FreeScan(a.Alpha);
        return false;
    }
}

// The old contents of a are freed before the copy is taken, so bitmap must not be one that a owns.
bool AlphaScanFromKeyedBitmap(const TDibBitmap* bitmap, TAlphaScan& a, TColor key) {
    if (!bitmap || bitmap->Empty()) return false;
    try {
        FreeAlphaScan(a);
        AttachOwned(a.Color, GraphicToBitmap24(bitmap));
        a.AlphaKind = 1;
        a.TransColor = key;
        if (BuildKeyMask(a, key)) ComputeAlphaWindow(a);
        return true;
    } catch (...) {
        FreeAlphaScan(a);
        return false;
    }
}

// Without a mask, a transparent key builds one; with a mask, only the matching pixels change. The
// resulting window decides the outcome: when it is empty the mask is dropped, the picture counts
// as opaque and TransColor keeps its old value.
bool SetKeyColor(TAlphaScan& a, TColor key, bool transparent) {
    try {
        if (!a.Color.Bitmap) return false;
        if (!a.Alpha.Bitmap && transparent) {
            a.AlphaKind = BuildKeyMask(a, key) ? 1 : 0;
        } else if (a.Alpha.Bitmap) {
            SetMaskForColor(a, key, a.Alpha, transparent);
            if (a.AlphaKind == 0) a.AlphaKind = 1;
            else if (!(a.AlphaKind == 1 && key == a.TransColor)) a.AlphaKind = 2;
        }
        if (a.Alpha.Bitmap) ComputeAlphaWindow(a);
        if (!AlphaWindowIsNonEmpty(a.Window)) {
            a.AlphaKind = 0;
            FreeScan(a.Alpha);
            return false;
        }
        a.TransColor = key;
        return true;
    } catch (...) {
        return false;
    }
}

bool LoadAlphaScanFromPng(const uint8_t* data, size_t size, TAlphaScan& a) {
    try {
        // 33 bytes cover the 8-byte signature and the whole IHDR chunk, so the colour type at byte
        // 25 is within the data.
        if (!data || size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
        const uint8_t colourType = data[25];
        bool hasAlpha = false;
        std::unique_ptr<TDibBitmap> p = DecodePng(data, size, &hasAlpha);
        if (!p || p->Empty()) return false;
        FreeAlphaScan(a);
        AttachOwned(a.Color, Opaque24(*p));
        a.TransColor = clNone;
        // PNG colour types 4 and 6 store an alpha channel per pixel; transparency in the other
        // types is reduced to one key colour below.
        if (hasAlpha && (colourType == 4 || colourType == 6)) {
            auto mask = std::make_unique<TDibBitmap>(p->Width(), p->Height(), 8);
            for (int y = 0; y < p->Height(); ++y) {
                const uint8_t* s = p->ScanLine(y);
                uint8_t* m = mask->ScanLine(y);
                // Alpha measures opacity and the mask transparency, so alpha 255 becomes 0 and
                // alpha 64 becomes 191.
                for (int x = 0; x < p->Width(); ++x) m[x] = static_cast<uint8_t>(255 - s[4 * x + 3]);
            }
            AttachOwned(a.Alpha, std::move(mask));
            a.AlphaKind = 2;
            ComputeAlphaWindow(a);
        } else if (hasAlpha) {
            // A transparent colour: the colour of the first fully transparent pixel.
            TColor key = clNone;
            // The break inside only leaves the row; the test on key is what ends the search.
            for (int y = 0; y < p->Height() && key == clNone; ++y) {
                const uint8_t* s = p->ScanLine(y);
                for (int x = 0; x < p->Width(); ++x)
                    if (s[4 * x + 3] == 0) {
                        key = RGBToColor(s[4 * x + 2], s[4 * x + 1], s[4 * x]);
                        break;
                    }
            }
            a.TransColor = key;
            a.AlphaKind = 1;
            // The mask was freed above, so SetKeyColor builds a new one, and every pixel of this
            // colour turns transparent, not just the one found.
            if (key != clNone) SetKeyColor(a, key, true);
        } else {
            a.AlphaKind = 0;
        }
        return true;
    } catch (...) {
        FreeAlphaScan(a);
        return false;
    }
}

bool LoadAlphaScanFromPngFile(const std::string& fileName, TAlphaScan& a) {
    std::vector<uint8_t> data;
    try {
        // Reading comes before a is freed, so an unreadable file leaves a as it was, while a
        // broken PNG leaves it empty.
        data = ReadWholeFile(fileName);
    } catch (const std::exception&) {
        return false;
    }
    FreeAlphaScan(a);
    return LoadAlphaScanFromPng(data.data(), data.size(), a);
}

bool LoadAlphaScanFromGif(const std::string& fileName, TAlphaScan& a) {
    FreeAlphaScan(a);
    try {
        std::vector<uint8_t> data = ReadWholeFile(fileName);
        TGifInfo info;
        std::unique_ptr<TDibBitmap> frame = DecodeGif(data.data(), data.size(), &info);
        if (!frame || frame->Empty()) return false;
        std::unique_ptr<TDibBitmap> colour = Opaque24(*frame);
        TColor key = clNone;
        if (GifTransparentColor(info, key)) {
            // Transparent pixels take the key colour, so the key mask finds exactly them.
            for (int y = 0; y < frame->Height(); ++y) {
                const uint8_t* s = frame->ScanLine(y);
                uint8_t* d = colour->ScanLine(y);
                for (int x = 0; x < frame->Width(); ++x)
                    if (frame->BitCount() == 32 && s[4 * x + 3] == 0) {
                        d[3 * x] = GetBValue(key);
                        d[3 * x + 1] = GetGValue(key);
                        d[3 * x + 2] = GetRValue(key);
                    }
            }
            return AlphaScanFromKeyedBitmap(colour.get(), a, key);
        }
        AttachOwned(a.Color, std::move(colour));
        return a.Color.Bitmap != nullptr;
    } catch (...) {
        FreeAlphaScan(a);
        return false;
    }
}

bool LoadAlphaScanFile(const std::string& fileName, TAlphaScan& a) {
    const std::string ext = LowerExt(fileName);
    if (ext == ".jpa") return LoadAlphaScanFromJpa(fileName, a);
    if (ext == ".gif") return LoadAlphaScanFromGif(fileName, a);
    if (ext == ".png") return LoadAlphaScanFromPngFile(fileName, a);
    // Other pictures replace only the colour scan; the mask, kind and window in a are left alone.
    AttachOwned(a.Color, LoadPictureFileBitmap(fileName));
    return a.Color.Bitmap != nullptr;
}

bool OrientAlphaScan(TAlphaScan& a, int code) {
    if (code == 1) return true;
    try {
        // The turned bitmap is built before AttachOwned frees the one it was made from.
        AttachOwned(a.Color, OrientBitmap(a.Color.Bitmap, code));
        if (a.Alpha.Bitmap) AttachOwned(a.Alpha, OrientBitmap(a.Alpha.Bitmap, code));
        // The old window holds coordinates from before the turn.
        ComputeAlphaWindow(a);
        return true;
    } catch (...) {
        return false;
    }
}

bool LoadAlphaScanOriented(const std::string& fileName, TPictInfo* info, TAlphaScan& a) {
    bool ok = LoadAlphaScanFile(fileName, a);
    // This runs even when loading failed, so the caller's info is still filled.
    if (info) ReadPictExif(fileName, *info, false);
    const int code = OrientCodeOfInfo(info);
    if (ok && code != 1) ok = OrientAlphaScan(a, code);
    return ok;
}
