/*
 * Turns GIF bytes into a 32-bit bitmap through giflib, and writes 8-bit bitmaps back out as GIF.
 * Both directions run in memory: giflib calls back into ReadMem or WriteMem, which find their
 * source or sink through UserData. DecodeGif walks the record stream, remembers the transparent
 * index announced ahead of the first image, paints that image onto the logical screen and then
 * merely counts later ones. TGifImage adds the object state: a loaded picture has alpha and no
 * indexed copy, while AssignIndexed keeps one, which SaveToMemory needs.
 */
#include "imaging/core/GifImage.h"

#include <cstring>

#include <gif_lib.h>

#include "imaging/core/ByteReader.h"

namespace {

struct TMemIn {
    const uint8_t* Data;
    size_t Size;
    size_t Pos;
};

// Hands over at most what is left, so Pos never passes Size and the subtraction cannot wrap. At
// the end of the data giflib gets a short count, which it treats as a read error.
int ReadMem(GifFileType* gif, GifByteType* buf, int len) {
    auto* m = static_cast<TMemIn*>(gif->UserData);
    size_t n = std::min(static_cast<size_t>(len < 0 ? 0 : len), m->Size - m->Pos);
    std::memcpy(buf, m->Data + m->Pos, n);
    m->Pos += n;
    return static_cast<int>(n);
}

int WriteMem(GifFileType* gif, const GifByteType* buf, int len) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), buf, buf + len);
    return len;
}

// Closes the decoder on every way out of DecodeGif, including the exceptions thrown by Fail and
// the size checks.
struct TGifCloser {
    GifFileType* Gif;
    ~TGifCloser() {
        int err = 0;
        if (Gif) DGifCloseFile(Gif, &err);
    }
};

// GifErrorString gives null for a code it does not know, hence the fallback text.
[[noreturn]] void Fail(int code) {
    const char* s = GifErrorString(code);
    throw EImageError(std::string("GIF error: ") + (s ? s : "unreadable"));
}

}  // namespace

bool GifTransparentColor(const TGifInfo& info, TColor& color) {
    if (info.TransparentColor < 0) return false;
    color = static_cast<TColor>(info.TransparentColor);
    return true;
}

std::unique_ptr<TDibBitmap> DecodeGif(const uint8_t* data, size_t size, TGifInfo* infoOut) {
    // 13 bytes are the 6-byte signature plus the 7-byte logical screen descriptor, the least a GIF
    // can start with.
    if (!data || size < 13) throw EImageError("GIF error: no data");
    TMemIn in{data, size, 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&in, ReadMem, &err);
    if (!gif) Fail(err);
    TGifCloser closer{gif};
    CheckDecodeSize(gif->SWidth, gif->SHeight, "GIF");
    TGifInfo info;
    std::unique_ptr<TDibBitmap> out;
    std::vector<GifByteType> line;
    GifRecordType rec;
    int pendingTransparent = -1;
    do {
        if (DGifGetRecordType(gif, &rec) == GIF_ERROR) {
            if (out) break;  // a damaged tail after the first frame keeps that frame
            Fail(gif->Error);
        }
        if (rec == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR) {
                if (out) break;
                Fail(gif->Error);
            }
            // Counted before the pixel data is read, so a later frame with damaged data is still
            // included.
            ++info.FrameCount;
            const GifImageDesc& d = gif->Image;
            if (!out) {
                // The frame has its own size, which may exceed the screen's, and the line buffer
                // is allocated from it.
                CheckDecodeSize(d.Width, d.Height, "GIF");
                // An LZW code of three bits at the least stands for at most 4096 pixels.
                CheckDataCanFill(in.Size - in.Pos, static_cast<uint64_t>(d.Width) * d.Height, 4096 * 8 / 3, "GIF");
                const ColorMapObject* cmap = d.ColorMap ? d.ColorMap : gif->SColorMap;
                out = std::make_unique<TDibBitmap>(gif->SWidth, gif->SHeight, 32);
                std::memset(out->Bits(), 0, out->ByteSize());  // alpha 0 outside the frame
                line.assign(static_cast<size_t>(d.Width), 0);
                // The index is kept even when it lies past the colour map; TransparentColor then
                // stays -1.
                info.TransparentIndex = pendingTransparent;
                if (cmap && pendingTransparent >= 0 && pendingTransparent < cmap->ColorCount) {
                    const GifColorType& c = cmap->Colors[pendingTransparent];
                    info.TransparentColor = c.Red | (c.Green << 8) | (c.Blue << 16);
                }
                // Interlaced images store rows in four passes.
                std::vector<int> order;
                // For a height of 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. The
                // n-th line decoded belongs at row order[n].
                if (d.Interlace) {
                    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
                    for (int p = 0; p < 4; ++p)
                        for (int y = start[p]; y < d.Height; y += step[p]) order.push_back(y);
                } else {
                    for (int y = 0; y < d.Height; ++y) order.push_back(y);
                }
                for (int y : order) {
                    // Each line has to be decoded even if it falls off the screen, because the
                    // compressed stream can only be read in sequence. Clipping therefore comes
                    // afterwards.
                    if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) Fail(gif->Error);
                    int ty = d.Top + y;
                    if (ty < 0 || ty >= gif->SHeight) continue;
                    uint8_t* row = out->ScanLine(ty);
                    for (int x = 0; x < d.Width; ++x) {
                        int tx = d.Left + x;
                        if (tx < 0 || tx >= gif->SWidth) continue;
                        int idx = line[static_cast<size_t>(x)];
                        uint8_t* p = row + 4 * tx;
                        // Indexes past the map are treated like the transparent one: white with
                        // alpha 0. With no transparent index, pendingTransparent is -1 and matches
                        // no pixel.
                        if (idx == pendingTransparent || !cmap || idx >= cmap->ColorCount) {
                            p[0] = p[1] = p[2] = 255;
                            p[3] = 0;
                            continue;
                        }
                        const GifColorType& c = cmap->Colors[idx];
                        p[0] = c.Blue;
                        p[1] = c.Green;
                        p[2] = c.Red;
                        p[3] = 255;
                    }
                }
            } else {
                // Later frames are skipped by stepping through their compressed blocks until code
                // becomes null, without unpacking pixels. An error here ends the outer loop and
                // keeps the first frame.
                GifByteType* code = nullptr;
                int dummy = 0;
                if (DGifGetCode(gif, &dummy, &code) == GIF_ERROR) break;
                while (code) {
                    if (DGifGetCodeNext(gif, &code) == GIF_ERROR) {
                        code = nullptr;
                        rec = TERMINATE_RECORD_TYPE;
                    }
                }
            }
        } else if (rec == EXTENSION_RECORD_TYPE) {
            int ext = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &ext, &block) == GIF_ERROR) {
                if (out) break;
                Fail(gif->Error);
            }
            // block[0] is the payload length, and the payload starts at block + 1. Once the first
            // frame exists, control blocks belong to later frames and must not change its
            // transparency.
            if (ext == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && !out) {
                GraphicsControlBlock gcb;
                DGifExtensionToGCB(block[0], block + 1, &gcb);
                pendingTransparent = gcb.TransparentColor;
            }
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                    if (out) {
                        block = nullptr;
                        rec = TERMINATE_RECORD_TYPE;
                        break;
                    }
                    Fail(gif->Error);
                }
            }
        }
    } while (rec != TERMINATE_RECORD_TYPE);
    if (!out) throw EImageError("GIF error: no image");
    if (infoOut) *infoOut = info;
    return out;
}

void EncodeGif(const TDibBitmap& b, int transparentIndex, std::vector<uint8_t>& out) {
    if (b.BitCount() != 8 || b.Empty()) throw EImageError("GIF error: needs an 8-bit picture");
    out.clear();
    int err = 0;
    GifFileType* gif = EGifOpen(&out, WriteMem, &err);
    if (!gif) Fail(err);
    ColorMapObject* cmap = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 256; ++i) {
        const TRGBQuad& q = b.Palette()[static_cast<size_t>(i)];
        cmap->Colors[i] = GifColorType{q.Red, q.Green, q.Blue};
    }
    // After the first failure ok stays false and the remaining writes are skipped, so gif->Error
    // still describes that failure.
    bool ok = true;
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, b.Width(), b.Height(), 8, 0, cmap) != GIF_ERROR;
    if (ok && transparentIndex >= 0) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.DelayTime = 0;
        gcb.TransparentColor = transparentIndex;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        // The control block applies to the image that follows it, so it must be written before the
        // image descriptor.
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_ERROR;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, b.Width(), b.Height(), false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < b.Height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(b.ScanLine(y)), b.Width()) != GIF_ERROR;
    // The error code is read first because EGifCloseFile frees gif. Throwing waits until the
    // colour map is freed too.
    int code = gif->Error;
    EGifCloseFile(gif, &err);
    GifFreeMapObject(cmap);
    if (!ok) Fail(code);
}

std::unique_ptr<TDibBitmap> TGifImage::Decode(const uint8_t* data, size_t size) {
    // Clearing the old state first means that a failed decode leaves no earlier indexed picture to
    // be saved.
    FInfo = TGifInfo{};
    FIndexed.reset();
    auto b = DecodeGif(data, size, &FInfo);
    FAlpha = true;
    FKey = FInfo.TransparentColor;
    FTransparent = FInfo.TransparentIndex >= 0;
    return b;
}

// bitmap8 must not be null, and a transparentIndex of 0 or more must lie within its palette. The
// 24-bit copy for display is cloned before ownership moves to FIndexed. FKey packs red lowest: red
// 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
void TGifImage::AssignIndexed(std::unique_ptr<TDibBitmap> bitmap8, int transparentIndex) {
    FBitmap = bitmap8->Clone();
    FBitmap->SetBitCount(24);
    FIndexed = std::move(bitmap8);
    FSaveTransparent = transparentIndex;
    FTransparent = transparentIndex >= 0;
    FAlpha = false;
    FKey = -1;
    if (transparentIndex >= 0) {
        const TRGBQuad& q = FIndexed->Palette()[static_cast<size_t>(transparentIndex)];
        FKey = q.Red | (q.Green << 8) | (q.Blue << 16);
    }
    FInfo = TGifInfo{1, transparentIndex, FKey};
}

void TGifImage::SaveToMemory(std::vector<uint8_t>& out) const {
    // Saving uses the indexed bitmap, not FBitmap, so changes made to FBitmap do not reach the
    // output. A picture loaded through Decode has no indexed copy and raises the error below.
    if (FIndexed) {
        EncodeGif(*FIndexed, FSaveTransparent, out);
        return;
    }
    throw EImageError("GIF error: nothing to save");
}
