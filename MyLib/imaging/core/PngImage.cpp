/*
 * Reads PNG data into a bitmap and writes a bitmap back as PNG, both through libpng. Reading uses
 * the simplified interface: the header is opened, the size it declares is checked against the
 * compressed bytes present, and only then is the bitmap allocated and filled. Writing uses the
 * classic interface, whose callbacks append to a byte vector and turn an error into a longjmp, a
 * false result and a message.
 */
#include "imaging/core/PngImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "imaging/core/ByteReader.h"

namespace {

uint32_t Be32(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

// Bytes of pixel data the header declares (filter bytes left out) and bytes of the IDAT chunks.
void PngDataSizes(const uint8_t* data, size_t size, uint64_t& declared, uint64_t& packed) {
    declared = packed = 0;
    // The signature takes 8 bytes and the IHDR chunk 25, so 33 bytes cover the fields read at
    // offsets 16 to 25; shorter data leaves both sizes at zero.
    if (size < 33) return;
    const uint64_t w = Be32(data + 16), h = Be32(data + 20);
    const int depth = data[24], type = data[25];
    const int channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
    // Rows are padded to whole bytes: 10 pixels of 1-bit grey take (10 + 7) / 8 = 2 bytes.
    declared = h * ((w * channels * depth + 7) / 8);
    for (size_t p = 8; p + 12 <= size;) {
        const uint64_t len = Be32(data + p);
        const bool idat = std::memcmp(data + p + 4, "IDAT", 4) == 0;
        // The loop condition keeps size - p - 12 from wrapping below zero. A chunk cut short
        // counts only the bytes present and then ends the walk.
        const uint64_t here = std::min<uint64_t>(len, size - p - 12);
        if (idat) packed += here;
        if (std::memcmp(data + p + 4, "IEND", 4) == 0 || here < len) break;
        p += 12 + len;
    }
}

}  // namespace

std::unique_ptr<TDibBitmap> DecodePng(const uint8_t* data, size_t size, bool* hasAlpha) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!data || !png_image_begin_read_from_memory(&img, data, size))
        throw EImageError(std::string("PNG error: ") + (data ? img.message : "no data"));
    try {
        CheckDecodeSize(img.width, img.height, "PNG");
        uint64_t declared = 0, packed = 0;
        PngDataSizes(data, size, declared, packed);
        CheckDataCanFill(packed, declared, 1032, "PNG");  // deflate's greatest expansion
    } catch (...) {
        png_image_free(&img);
        throw;
    }
    bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Asking for 8-bit BGR or BGRA makes libpng expand palette, grey and 16-bit pictures itself.
    img.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::unique_ptr<TDibBitmap> b;
    try {
        b = std::make_unique<TDibBitmap>(static_cast<int>(img.width), static_cast<int>(img.height), alpha ? 32 : 24,
                                         TDibBitmap::NoFill);
    } catch (...) {
        png_image_free(&img);
        throw;
    }
    // libpng releases its read state here on success and on failure, so this throw needs no
    // png_image_free, unlike the steps above.
    if (!png_image_finish_read(&img, nullptr, b->Bits(), static_cast<png_int_32>(b->Stride()), nullptr))
        throw EImageError(std::string("PNG error: ") + img.message);
    if (hasAlpha) *hasAlpha = alpha;
    return b;
}

namespace {
void WriteToVector(png_structp png, png_bytep data, png_size_t len) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + len);
}
void NoFlush(png_structp) {}
// The text goes to the caller's 200-byte buffer, cut to 199 characters and a terminator. libpng
// requires that an error handler not return, hence the jump to the setjmp in WritePng.
void PngError(png_structp png, png_const_charp msg) {
    auto* text = static_cast<char*>(png_get_error_ptr(png));
    std::strncpy(text, msg, 199);
    text[199] = 0;
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}
}  // namespace

namespace {
// Kept apart from the C++ objects of the caller: nothing here lives across the longjmp.
bool WritePng(const TDibBitmap* b, int64_t transparentColor, std::vector<uint8_t>* outp, char* msg) {
    std::vector<uint8_t>& out = *outp;
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, msg, PngError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A later libpng error lands here with a nonzero setjmp result and shares the clean-up; info
    // is set before setjmp and not changed after it, so its value still holds.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, WriteToVector, NoFlush);
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(b->Width()), static_cast<png_uint_32>(b->Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_color_16 trans;
    std::memset(&trans, 0, sizeof trans);
    // The key must be set before png_write_info, which writes tRNS ahead of the pixels. 0x00FF8000
    // gives red 0, green 128, blue 255.
    if (transparentColor >= 0) {
        trans.red = static_cast<png_uint_16>(transparentColor & 0xFF);
        trans.green = static_cast<png_uint_16>((transparentColor >> 8) & 0xFF);
        trans.blue = static_cast<png_uint_16>((transparentColor >> 16) & 0xFF);
        png_set_tRNS(png, info, nullptr, 0, &trans);
    }
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < b->Height(); ++y) png_write_row(png, const_cast<png_bytep>(b->ScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

void EncodePng(const TDibBitmap& src, int64_t transparentColor, std::vector<uint8_t>& out) {
    if (src.Empty()) throw EImageError("PNG error: empty picture");
    std::unique_ptr<TDibBitmap> conv;
    const TDibBitmap* b = &src;
    if (src.BitCount() != 24) {
        conv = src.Clone();
        conv->SetBitCount(24);
        b = conv.get();
    }
    char msg[200] = "write failed";
    if (!WritePng(b, transparentColor, &out, msg)) throw EImageError(std::string("PNG error: ") + msg);
}

std::unique_ptr<TDibBitmap> TPngImage::Decode(const uint8_t* data, size_t size) {
    bool alpha = false;
    auto b = DecodePng(data, size, &alpha);
    FAlpha = alpha;
    return b;
}

void TPngImage::SaveToMemory(std::vector<uint8_t>& out) const {
    if (!FBitmap) throw EImageError("PNG error: empty picture");
    EncodePng(*FBitmap, -1, out);
}
