// The carried JPEG import plug-in (version "00IN") on libjpeg-turbo. GetPreview decodes with
// DCT scaling to the smallest picture at least 240 pixels on its longer side.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include <jpeglib.h>

#include "base/core/LargeBlocks.h"
#include "imaging/plugins/SpiApi.h"

namespace {

// GetPluginInfo answers these by index: the version, the plug-in's name, then pairs of file
// patterns and description.
const char* const kInfo[] = {"00IN",         "Tovarel JPEG plug-in", "*.jpg;*.jpe;*.jpeg;*.jfif",
                             "JPEG picture", "*.jpg;*.jpeg",         "JPEG picture"};

// The pixels go on a block of the thread's own: a pass decodes one photograph after another on
// each thread, and a block used before comes with its pages in place.
uint8_t* TakeBlock(size_t bytes) noexcept {
    // An exception must not leave through the C interface, so a failed allocation becomes null,
    // which Decode tests for.
    try {
        return AllocateBlock(bytes);
    } catch (...) {
        return nullptr;
    }
}

struct TErrorMgr {
    // Pub has to stay the first member: libjpeg hands back a pointer to it, and OnError casts that
    // to the whole struct.
    jpeg_error_mgr Pub;
    jmp_buf Jump;
};

// libjpeg does not allow error_exit to return, so control jumps back to the setjmp in Decode.
void OnError(j_common_ptr c) { longjmp(reinterpret_cast<TErrorMgr*>(c->err)->Jump, 1); }
// Warnings and traces are dropped, so damage that libjpeg can work around does not stop the
// decode.
void OnMessage(j_common_ptr, int) {}

// The JPEG data: the caller's memory as it is (flag bit 0), or the file from offset len read into
// storage.
struct TSource {
    // Stays empty when the caller's memory is used. Otherwise Data points into it, so it must not
    // be resized once Data is set.
    std::vector<uint8_t> Storage;
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};

bool LoadSource(const char* buf, intptr_t len, unsigned flag, TSource& src) {
    if (flag & 1) {
        if (!buf || len <= 0) return false;
        src.Data = reinterpret_cast<const uint8_t*>(buf);
        src.Size = static_cast<size_t>(len);
        return true;
    }
    std::ifstream in(buf, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // An offset equal to the file size passes and leaves no data, which libjpeg then refuses as
    // empty input.
    if (len < 0 || size < len) return false;
    in.seekg(len);
    std::vector<uint8_t>& data = src.Storage;
    data.resize(static_cast<size_t>(size - len));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    src.Data = data.data();
    src.Size = data.size();
    return static_cast<bool>(in) || in.gcount() == static_cast<std::streamsize>(data.size());
}

// Decodes into a 24-bit DIB; scaleDenom 1 = full size. Answers an SPI status.
int Decode(const TSource& data, bool preview, void** infoOut, void** bitsOut, TSpiProgressCallback progress,
           intptr_t user, TSpiPictureInfo* infoOnly) {
    jpeg_decompress_struct d{};
    TErrorMgr err{};
    d.err = jpeg_std_error(&err.Pub);
    err.Pub.error_exit = OnError;
    err.Pub.emit_message = OnMessage;
    // Both pointers are assigned after setjmp and read after longjmp; without volatile their
    // values would be indeterminate there.
    uint8_t* volatile bits = nullptr;
    TSpiBitmapInfoHeader* volatile head = nullptr;
    // Errors raised by libjpeg from here on land in this branch, which frees whatever has been
    // allocated so far. No object with a destructor may be created below, since longjmp would skip
    // it.
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&d);
        ReleaseBlock(bits);
        std::free(head);
        return SPI_BROKEN_DATA;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, data.Data, static_cast<unsigned long>(data.Size));
    jpeg_read_header(&d, TRUE);
    // The header is enough for this answer. GetPictureInfo passes null for infoOut and bitsOut, so
    // this path must return before they are written.
    if (infoOnly) {
        *infoOnly = TSpiPictureInfo{0,
                                    0,
                                    static_cast<int32_t>(d.image_width),
                                    static_cast<int32_t>(d.image_height),
                                    static_cast<uint16_t>(d.X_density),
                                    static_cast<uint16_t>(d.Y_density),
                                    24,
                                    nullptr};
        jpeg_destroy_decompress(&d);
        return SPI_SUCCESS;
    }
    // Blue, green, red is the byte order of a 24-bit DIB, so rows can be decoded straight into
    // place.
    d.out_color_space = JCS_EXT_BGR;
    if (preview) {
        // The denominator doubles while the longer side stays at 240 or more, up to 8. A side of
        // 1000 gives 500, then 250, and stops at 4 because 125 is too small; 4000 stops at the
        // limit of 8 with 500.
        unsigned side = d.image_width > d.image_height ? d.image_width : d.image_height;
        unsigned denom = 1;
        while (denom < 8 && side / (denom * 2) >= 240) denom *= 2;
        d.scale_num = 1;
        d.scale_denom = denom;
    }
    jpeg_start_decompress(&d);
    // The scaled size is read after jpeg_start_decompress, which settles it.
    const int w = static_cast<int>(d.output_width), h = static_cast<int>(d.output_height);
    // Rows are padded to four bytes: 5 pixels take 15 bytes and get a stride of 16.
    const size_t stride = ((static_cast<size_t>(w) * 24 + 31) / 32) * 4;
    bits = TakeBlock(stride * h + 1);
    head = static_cast<TSpiBitmapInfoHeader*>(std::calloc(1, sizeof(TSpiBitmapInfoHeader)));
    // Joins the common error exit, which releases whichever of the two was obtained.
    if (!bits || !head) longjmp(err.Jump, 1);
    // The decoder writes each row's pixels; the ends of the rows and the byte after them are zero.
    const size_t used = static_cast<size_t>(w) * 3;
    // A reused block can still hold the bytes of an earlier picture, so the padding is cleared
    // explicitly.
    if (used < stride)
        for (int y = 0; y < h; ++y) std::memset(bits + stride * static_cast<size_t>(y) + used, 0, stride - used);
    bits[stride * static_cast<size_t>(h)] = 0;
    head->Size = 40;
    head->Width = w;
    head->Height = h;
    head->Planes = 1;
    head->BitCount = 24;
    head->SizeImage = static_cast<uint32_t>(stride * h);
    while (d.output_scanline < d.output_height) {
        // The DIB is bottom-up: of 100 rows, scanline 0 goes to row 99. jpeg_read_scanlines
        // advances output_scanline, which moves the loop on.
        JSAMPROW row = bits + stride * (h - 1 - d.output_scanline);
        jpeg_read_scanlines(&d, &row, 1);
        // Progress is reported every 64 rows and after the last one. A nonzero answer frees both
        // blocks, and the caller's pointers stay null because they are set only at the very end.
        if (progress && (d.output_scanline % 64 == 0 || d.output_scanline == d.output_height) &&
            progress(static_cast<int>(d.output_scanline), h, user)) {
            jpeg_abort_decompress(&d);
            jpeg_destroy_decompress(&d);
            ReleaseBlock(bits);
            std::free(head);
            return SPI_ABORTED;
        }
    }
    // This call can still raise an error, so the blocks are handed over only after it.
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    *infoOut = head;
    *bitsOut = bits;
    return SPI_SUCCESS;
}

int GetPictureCommon(const char* buf, intptr_t len, unsigned flag, void** info, void** bits,
                     TSpiProgressCallback progress, intptr_t user, bool preview) {
    // The outputs are cleared before anything is loaded, so a failure leaves null pointers and not
    // stale ones.
    if (!info || !bits) return SPI_BROKEN_DATA;
    *info = nullptr;
    *bits = nullptr;
    TSource data;
    if (!LoadSource(buf, len, flag, data)) return SPI_READ_ERROR;
    return Decode(data, preview, info, bits, progress, user, nullptr);
}

}  // namespace

// Unmangled, visible names let a program look the functions up by name in the shared object.
#define SPI_EXPORT extern "C" __attribute__((visibility("default")))

SPI_EXPORT int GetPluginInfo(int index, char* buf, int bufLen) {
    if (index < 0 || index >= static_cast<int>(sizeof kInfo / sizeof kInfo[0]) || !buf || bufLen <= 0) return 0;
    std::snprintf(buf, static_cast<size_t>(bufLen), "%s", kInfo[index]);
    // Counts what was really stored: a buffer of 3 bytes receives "00" of "00IN" and the answer is
    // 2.
    return static_cast<int>(std::strlen(buf));
}

SPI_EXPORT int IsSupported(const char*, const void* header) {
    const auto* h = static_cast<const uint8_t*>(header);
    // FF D8 is the marker that starts a JPEG. The file name plays no part, and header must hold at
    // least two bytes.
    return h && h[0] == 0xFF && h[1] == 0xD8 ? 1 : 0;
}

SPI_EXPORT int GetPictureInfo(const char* buf, intptr_t len, unsigned flag, TSpiPictureInfo* info) {
    if (!info) return SPI_BROKEN_DATA;
    TSource data;
    // A file is read from the offset to its end here too, although just the header is decoded.
    if (!LoadSource(buf, len, flag, data)) return SPI_READ_ERROR;
    return Decode(data, false, nullptr, nullptr, nullptr, 0, info);
}

SPI_EXPORT int GetPicture(const char* buf, intptr_t len, unsigned flag, void** info, void** bits,
                          TSpiProgressCallback progress, intptr_t user) {
    return GetPictureCommon(buf, len, flag, info, bits, progress, user, false);
}

SPI_EXPORT int GetPreview(const char* buf, intptr_t len, unsigned flag, void** info, void** bits,
                          TSpiProgressCallback progress, intptr_t user) {
    return GetPictureCommon(buf, len, flag, info, bits, progress, user, true);
}

SPI_EXPORT int ConfigurationDlg(void*, int) { return 0; }

SPI_EXPORT void FreePictureMemory(void* block) { ReleaseBlock(static_cast<uint8_t*>(block)); }
