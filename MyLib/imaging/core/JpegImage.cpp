/*
 * Reads, decodes and writes JPEG data through libjpeg, and keeps a picture as file bytes, as a
 * bitmap or as both. Fatal library errors go through ErrorExit, which jumps back to the setjmp of
 * the function at work; that frees the library object and throws EImageError. TJPEGImage reads
 * just the header on loading and decodes when a bitmap is asked for, caching the result. After
 * Assign it holds only a bitmap, which is encoded by Compress or on saving.
 */
#include "imaging/core/JpegImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "imaging/core/ByteReader.h"

namespace {

struct TJpegErr {
    // Must stay the first member: ErrorExit casts the library's pointer to it back to TJpegErr.
    jpeg_error_mgr Pub;
    jmp_buf Jump;
    char Msg[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr c) {
    auto* e = reinterpret_cast<TJpegErr*>(c->err);
    (*c->err->format_message)(c, e->Msg);
    // The library requires that error_exit does not return, and a C++ exception cannot be relied
    // on to pass through its C frames.
    longjmp(e->Jump, 1);
}
void Quiet(j_common_ptr) {}

void InitErr(TJpegErr& e) {
    jpeg_std_error(&e.Pub);
    e.Pub.error_exit = ErrorExit;
    // The standard handler would print warnings to stderr.
    e.Pub.output_message = Quiet;
    e.Msg[0] = 0;
}

[[noreturn]] void Raise(const char* msg) { throw EImageError(std::string("JPEG error: ") + msg); }

}  // namespace

void ReadJpegSize(const uint8_t* data, size_t size, int& width, int& height) {
    if (!data || size < 4) Raise("no data");
    jpeg_decompress_struct cinfo;
    TJpegErr err;
    cinfo.err = &err.Pub;
    InitErr(err);
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        Raise(err.Msg);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    width = static_cast<int>(cinfo.image_width);
    height = static_cast<int>(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
}

std::unique_ptr<TDibBitmap> DecodeJpeg(const uint8_t* data, size_t size, int denom) {
    if (!data || size < 4) Raise("no data");
    jpeg_decompress_struct cinfo;
    TJpegErr err;
    // Changed between setjmp and a possible longjmp; without volatile its value would be
    // indeterminate in the error branch, which deletes it.
    TDibBitmap* volatile bmp = nullptr;
    cinfo.err = &err.Pub;
    InitErr(err);
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete bmp;
        Raise(err.Msg);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg does not turn CMYK into RGB, so those pictures are fetched as CMYK and converted
    // below. Others arrive in the bitmap's own blue, green, red order.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(denom == 2 || denom == 4 || denom == 8 ? denom : 1);
    // Gives the scaled size before decompression starts, as it is needed for the checks and the
    // bitmap.
    jpeg_calc_output_dimensions(&cinfo);
    int64_t ow = cinfo.output_width, oh = cinfo.output_height;
    try {
        // C++ exceptions do not pass through the setjmp branch, so this block has to free the
        // library object itself. The 512 below is 8 bits times the 64 pixels of a block, the most
        // pixels one byte can stand for.
        CheckDecodeSize(ow, oh, "JPEG");
        // Huffman data spends a bit at the least on every 8 x 8 block of the whole picture.
        if (!cinfo.arith_code)
            CheckDataCanFill(size, static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height, 512, "JPEG");
        bmp = new TDibBitmap(static_cast<int>(ow), static_cast<int>(oh), 24, TDibBitmap::NoFill);
    } catch (...) {
        jpeg_destroy_decompress(&cinfo);
        throw;
    }
    jpeg_start_decompress(&cinfo);
    JSAMPARRAY tmp = nullptr;
    if (cmyk)
        tmp = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                         static_cast<JDIMENSION>(ow * 4), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = static_cast<int>(cinfo.output_scanline);
        if (!cmyk) {
            JSAMPROW rows[16];
            int n = std::min<int>(16, static_cast<int>(oh) - y);
            for (int i = 0; i < n; ++i) rows[i] = bmp->ScanLine(y + i);
            // The call may deliver fewer rows than asked for; the loop takes its position from
            // output_scanline each time, so it carries on at the right row.
            jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(n));
            continue;
        }
        jpeg_read_scanlines(&cinfo, tmp, 1);
        // Adobe writes CMYK inverted: the stored values are 255 - ink.
        uint8_t* d = bmp->ScanLine(y);
        const uint8_t* s = tmp[0];
        for (int64_t x = 0; x < ow; ++x, s += 4, d += 3) {
            // With stored values of 255 - ink, each channel is its value times the inverted black
            // over 255: no cyan (255) with k = 128 gives a red of 128.
            unsigned k = s[3];
            d[0] = static_cast<uint8_t>(s[2] * k / 255);
            d[1] = static_cast<uint8_t>(s[1] * k / 255);
            d[2] = static_cast<uint8_t>(s[0] * k / 255);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return std::unique_ptr<TDibBitmap>(bmp);
}

void EncodeJpeg(const TDibBitmap& b, int quality, std::vector<uint8_t>& out) {
    if (b.BitCount() != 24 || b.Empty()) throw EImageError("JPEG error: needs a 24-bit picture");
    jpeg_compress_struct cinfo;
    TJpegErr err;
    unsigned char* volatile buf = nullptr;
    unsigned long len = 0;
    cinfo.err = &err.Pub;
    InitErr(err);
    if (setjmp(err.Jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buf);
        Raise(err.Msg);
    }
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    jpeg_mem_dest(&cinfo, &mem, &len);
    cinfo.image_width = static_cast<JDIMENSION>(b.Width());
    cinfo.image_height = static_cast<JDIMENSION>(b.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    // The defaults depend on in_color_space and also reset the quality tables, so this call
    // belongs after the one and before jpeg_set_quality.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[16];
        int y = static_cast<int>(cinfo.next_scanline);
        int n = std::min(16, b.Height() - y);
        // The library's row type is not const, but compression only reads the rows.
        for (int i = 0; i < n; ++i) rows[i] = const_cast<JSAMPROW>(b.ScanLine(y + i));
        jpeg_write_scanlines(&cinfo, rows, static_cast<JDIMENSION>(n));
    }
    jpeg_finish_compress(&cinfo);
    buf = mem;
    // mem and len hold the result only once jpeg_finish_compress has run, as the library may move
    // to a larger buffer while writing. The buffer comes from malloc and is the caller's to free.
    out.assign(mem, mem + len);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
}

int JpegScaleFor(int width, int height, int W, int H) {
    if (W <= 0 || H <= 0) return 1;
    // Tries the smallest output first: 4000 x 3000 for 800 x 600 fails at 8 with 500 x 375 and
    // passes at 4 with 1000 x 750.
    for (int d : {8, 4, 2})
        if ((width + d - 1) / d >= W && (height + d - 1) / d >= H) return d;
    return 1;
}

namespace {
int Denom(TJPEGScale s) { return s == jsHalf ? 2 : s == jsQuarter ? 4 : s == jsEighth ? 8 : 1; }
}  // namespace

int TJPEGImage::Width() const {
    int d = Denom(FScale);
    // Rounds up as libjpeg does for scaled output: 1001 at half size is 501.
    return (FWidth + d - 1) / d;
}
int TJPEGImage::Height() const {
    int d = Denom(FScale);
    return (FHeight + d - 1) / d;
}

void TJPEGImage::SetScale(TJPEGScale s) {
    if (s == FScale) return;
    FScale = s;
    // Without file data the bitmap is the only copy of the picture and has to stay.
    if (!FData.empty()) FBitmap.reset();
}

void TJPEGImage::Assign(const TDibBitmap& bitmap) {
    FBitmap = bitmap.Clone();
    FBitmap->SetBitCount(24);
    FWidth = FBitmap->Width();
    FHeight = FBitmap->Height();
    FScale = jsFullSize;
    // Old file data must go, or SaveToMemory would write the previous picture.
    FData.clear();
}

void TJPEGImage::Compress() {
    if (!FBitmap) throw EImageError("JPEG error: nothing to compress");
    // From here on SaveToMemory returns these bytes, so a later change of quality needs another
    // Compress to take effect.
    EncodeJpeg(*FBitmap, FQuality, FData);
}

void TJPEGImage::DIBNeeded() const {
    if (!FBitmap && !FData.empty()) FBitmap = DecodeJpeg(FData.data(), FData.size(), Denom(FScale));
}

const TDibBitmap* TJPEGImage::Bitmap() const {
    DIBNeeded();
    return FBitmap.get();
}

void TJPEGImage::Draw(TDibBitmap& target, int x, int y) const {
    if (const TDibBitmap* b = Bitmap()) b->Draw(target, x, y);
}

void TJPEGImage::LoadFromMemory(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    // Reading the header first means that bad data throws before a member changes, and the former
    // picture stays.
    ReadJpegSize(data, size, w, h);
    FData.assign(data, data + size);
    FWidth = w;
    FHeight = h;
    FBitmap.reset();
}

void TJPEGImage::SaveToMemory(std::vector<uint8_t>& out) const {
    if (FData.empty() && FBitmap) {
        EncodeJpeg(*FBitmap, FQuality, out);
        return;
    }
    // Kept bytes go out unchanged, so a loaded file loses no quality by being saved. With neither
    // data nor bitmap, out ends up empty.
    out = FData;
}
