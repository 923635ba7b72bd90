// A test import plug-in for "*.tst" files: data "TST!" then width and height bytes; the picture
// is filled with the colour bytes that follow. Built also without IsSupported (a broken file).
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "imaging/plugins/SpiApi.h"

#define SPI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Belongs to one loaded copy of the library and only goes up; refused files count too.
int gSupportedCalls = 0;

// Bit 0 of flag set means buf holds len bytes of data. Clear, buf is a file path and len the
// offset where the data starts, so 128 drops the first 128 bytes. An offset equal to the file size
// succeeds with no data, which the callers' size checks turn away.
bool Load(const char* buf, intptr_t len, unsigned flag, std::vector<uint8_t>& d) {
    if (flag & 1) {
        d.assign(buf, buf + len);
        return true;
    }
    std::ifstream in(buf, std::ios::binary);
    if (!in) return false;
    d.assign(std::istreambuf_iterator<char>(in), {});
    if (len < 0 || static_cast<size_t>(len) > d.size()) return false;
    d.erase(d.begin(), d.begin() + len);
    return true;
}
}  // namespace

SPI_EXPORT int GetPluginInfo(int index, char* buf, int bufLen) {
    const char* info[] = {"00IN", "test plug-in", "*.tst", "Test picture"};
    if (index < 0 || index > 3) return 0;
    std::strncpy(buf, info[index], bufLen);
    return static_cast<int>(std::strlen(info[index]));
}

#ifndef TEST_PLUGIN_BROKEN
// Ignores the file name and reads four bytes, so header must hold at least that many.
SPI_EXPORT int IsSupported(const char*, const void* header) {
    ++gSupportedCalls;
    return std::memcmp(header, "TST!", 4) == 0;
}
#endif

SPI_EXPORT int SupportedCalls() { return gSupportedCalls; }

SPI_EXPORT int GetPictureInfo(const char* buf, intptr_t len, unsigned flag, TSpiPictureInfo* info) {
    std::vector<uint8_t> d;
    if (!Load(buf, len, flag, d) || d.size() < 6) return SPI_READ_ERROR;
    *info = TSpiPictureInfo{0, 0, d[4], d[5], 0, 0, 24, nullptr};
    return 0;
}

SPI_EXPORT int GetPicture(const char* buf, intptr_t len, unsigned flag, void** info, void** bits,
                          TSpiProgressCallback progress, intptr_t user) {
    std::vector<uint8_t> d;
    if (!Load(buf, len, flag, d) || d.size() < 9 || std::memcmp(d.data(), "TST!", 4) != 0) return SPI_BROKEN_DATA;
    const int w = d[4], h = d[5];
    // Rounds the row up to four bytes: width 2 gives (6 + 3) / 4 * 4 = 8.
    const size_t stride = ((w * 3 + 3) / 4) * 4;
    auto* head = static_cast<TSpiBitmapInfoHeader*>(std::calloc(1, sizeof(TSpiBitmapInfoHeader)));
    // The extra byte keeps the request above zero when a side is 0, and calloc leaves the row
    // padding zero.
    auto* px = static_cast<uint8_t*>(std::calloc(stride * h + 1, 1));
    head->Size = 40;
    head->Width = w;
    head->Height = h;
    head->Planes = 1;
    head->BitCount = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::memcpy(px + stride * y + x * 3, &d[6], 3);
    // A nonzero answer cancels. The blocks have not been handed out yet, so they are freed here;
    // after success the caller returns them through FreePictureMemory.
    if (progress && progress(50, 100, user)) {
        std::free(head);
        std::free(px);
        return SPI_ABORTED;
    }
    *info = head;
    *bits = px;
    return 0;
}

SPI_EXPORT void FreePictureMemory(void* p) { std::free(p); }
