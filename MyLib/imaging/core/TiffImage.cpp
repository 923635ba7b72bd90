/*
 * Decodes a TIFF held in memory by giving libtiff a set of callbacks over the buffer. The size and
 * the amount of data are checked before the large allocations; libtiff then renders the picture to
 * RGBA, and the rows are copied into a bitmap in blue, green, red order. Errors reported by
 * libtiff are noted in the same state the callbacks use, and failures leave as EImageError.
 */
#include "imaging/core/TiffImage.h"

#include <cstring>

#include <tiffio.h>

#include "imaging/core/ByteReader.h"

namespace {

struct TMemTiff {
    const uint8_t* Data;
    toff_t Size;
    toff_t Pos;
    bool Failed;
};

tsize_t ReadProc(thandle_t h, tdata_t buf, tsize_t n) {
    auto* m = static_cast<TMemTiff*>(h);
    // A seek may have put Pos past the end; without this test the subtraction below would wrap
    // around. Reads near the end are cut short.
    if (n < 0 || m->Pos >= m->Size) return 0;
    toff_t k = std::min<toff_t>(static_cast<toff_t>(n), m->Size - m->Pos);
    std::memcpy(buf, m->Data + m->Pos, k);
    m->Pos += k;
    return static_cast<tsize_t>(k);
}
tsize_t WriteProc(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t SeekProc(thandle_t h, toff_t off, int whence) {
    auto* m = static_cast<TMemTiff*>(h);
    toff_t base = whence == SEEK_CUR ? m->Pos : whence == SEEK_END ? m->Size : 0;
    // toff_t is unsigned, so a backward offset arrives as a huge number and the addition wraps to
    // the right position.
    m->Pos = base + off;
    return m->Pos;
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<TMemTiff*>(h)->Size; }
// Answering 0 means that no mapping is offered, so libtiff fetches its data through ReadProc.
int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapProc(thandle_t, tdata_t, toff_t) {}

int OnError(TIFF*, void* user, const char*, const char*, va_list) {
    // Answering 1 tells libtiff that the message is dealt with, so its global handler stays
    // silent.
    static_cast<TMemTiff*>(user)->Failed = true;
    return 1;
}
int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// How many times a coding can expand its data at most; 0 where no bound is known.
uint64_t GreatestExpansion(uint16_t compression) {
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS:
        // Two bytes can stand for a run of 128.
        return 64;
    case COMPRESSION_LZW:
        return 3641;  // a 9-bit code at the least for a string of at most 4096
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE:
        // Deflate can code 258 bytes in as little as two bits: 258 * 4 = 1032.
        return 1032;
    default:
        return 0;
    }
}

struct TTiffCloser {
    TIFF* Tif;
    ~TTiffCloser() {
        if (Tif) TIFFClose(Tif);
    }
};

}  // namespace

std::unique_ptr<TDibBitmap> DecodeTiff(const uint8_t* data, size_t size, bool* hasAlpha) {
    if (!data || size < 8) throw EImageError("TIFF error: no data");
    TMemTiff mem{data, static_cast<toff_t>(size), 0, false};
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(opts, OnError, &mem);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, OnWarning, &mem);
    TIFF* tif = TIFFClientOpenExt("memory", "rm", &mem, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                  UnmapProc, opts);
    TIFFOpenOptionsFree(opts);
    if (!tif) throw EImageError("TIFF error: unreadable");
    // Closes the handle on the throwing paths too. mem is declared earlier and so outlives it,
    // which matters because the handle keeps a pointer to mem.
    TTiffCloser closer{tif};
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    CheckDecodeSize(w, h, "TIFF");
    uint16_t compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // A file too short for its rows is refused before the picture is allocated.
    const uint64_t expansion = GreatestExpansion(compression);
    if (expansion) {
        // With separate planes each sample has scanlines of its own: 100 rows of 3 samples make
        // 300.
        const uint64_t rows = static_cast<uint64_t>(h) * (planar == PLANARCONFIG_SEPARATE ? samples : 1);
        CheckDataCanFill(size, static_cast<uint64_t>(TIFFScanlineSize64(tif)) * rows, expansion, "TIFF");
    }
    char emsg[1024] = "";
    if (!TIFFRGBAImageOK(tif, emsg)) throw EImageError(std::string("TIFF error: ") + emsg);
    uint16_t extra = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
    bool alpha = extra > 0;
    std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
    // Failed also catches errors that libtiff reported while still returning success. The top-left
    // orientation makes raster row 0 the top row, so y needs no flipping below.
    if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 1) || mem.Failed)
        throw EImageError("TIFF error: unreadable picture data");
    auto b =
        std::make_unique<TDibBitmap>(static_cast<int>(w), static_cast<int>(h), alpha ? 32 : 24, TDibBitmap::NoFill);
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t* s = raster.data() + static_cast<size_t>(y) * w;
        uint8_t* d = b->ScanLine(static_cast<int>(y));
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t p = s[x];
            uint8_t r = TIFFGetR(p), g = TIFFGetG(p), bl = TIFFGetB(p), a = TIFFGetA(p);
            if (alpha) {
                // The RGBA reader hands back associated (premultiplied) alpha.
                if (a && a < 255) {
                    // Divides the alpha back out: 64 at alpha 128 becomes 127. Alpha 0 holds no
                    // colour to recover and 255 needs no change; the limit of 255 covers a colour
                    // larger than its alpha.
                    r = static_cast<uint8_t>(std::min(255u, r * 255u / a));
                    g = static_cast<uint8_t>(std::min(255u, g * 255u / a));
                    bl = static_cast<uint8_t>(std::min(255u, bl * 255u / a));
                }
                d[4 * x] = bl;
                d[4 * x + 1] = g;
                d[4 * x + 2] = r;
                d[4 * x + 3] = a;
            } else {
                d[3 * x] = bl;
                d[3 * x + 1] = g;
                d[3 * x + 2] = r;
            }
        }
    }
    if (hasAlpha) *hasAlpha = alpha;
    return b;
}

std::unique_ptr<TDibBitmap> TTiffImage::Decode(const uint8_t* data, size_t size) {
    // A local flag keeps FAlpha unchanged when the decode throws.
    bool alpha = false;
    auto b = DecodeTiff(data, size, &alpha);
    FAlpha = alpha;
    return b;
}
