// The RAW decoding module: a shared object on LibRaw, loaded by the program at run time.
#include <libraw/libraw.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "imaging/raw/RawModuleApi.h"
#include "imaging/raw/RawTiffHeader.h"

namespace {

// Sends output and log text through the host's callbacks. It only borrows the parameter block,
// which must outlive it.
class TOutput {
public:
    explicit TOutput(TRawParams* p) : P(p) {}

    // The callback counts in int32_t, so large buffers go out in pieces of at most 1 GiB: 2.5 GiB
    // takes calls of 1, 1 and 0.5 GiB. A short write is continued from where it stopped. False
    // means no callback, no stream, or a call that wrote nothing.
    bool Write(const void* data, size_t size) {
        auto write = reinterpret_cast<TRawWrite>(P->Write.Code);
        if (!write || !P->OutStream) return false;
        const auto* bytes = static_cast<const uint8_t*>(data);
        while (size > 0) {
            int32_t chunk = size > (1u << 30) ? (1 << 30) : static_cast<int32_t>(size);
            // Reset for each call, so a callback that leaves it alone counts as a failure instead
            // of repeating the last count.
            int32_t written = 0;
            write(P->Write.Data, P->OutStream, bytes, &written, chunk);
            if (written <= 0) return false;
            bytes += written;
            size -= static_cast<size_t>(written);
        }
        return true;
    }

    void Log(const std::string& text) {
        auto log = reinterpret_cast<TRawLogCb>(P->Log.Code);
        if (log) log(P->Log.Data, text.c_str());
    }

private:
    TRawParams* P;
};

// LibRaw calls this with the parameter block as data. Returning 0 tells it to go on; another value
// would cancel the decoding.
int ProgressHandler(void* data, enum LibRaw_progress stage, int iteration, int expected) {
    auto* p = static_cast<TRawParams*>(data);
    auto cb = reinterpret_cast<TRawProgressCb>(p->Progress.Code);
    if (!cb) return 0;
    // Stages are single bits in processing order; map the highest one to a percentage.
    unsigned s = static_cast<unsigned>(stage);
    // Counts how far the highest bit is from bit 0. Stage 1 << 12 gives step 12 and 12 * 100 / 24
    // = 50 percent; steps beyond 24 are held at 100.
    int step = 0;
    while (s > 1 && step < 31) {
        s >>= 1;
        ++step;
    }
    int percent = step * 100 / 24;
    cb(p->Progress.Data, percent > 100 ? 100 : percent);
    return 0;
}

void CopyText(char* dst, const char* src, size_t cap) {
    std::strncpy(dst, src, cap - 1);
    // strncpy adds no terminator when the source fills the space, so the last byte is set by hand.
    // An 80-byte field holds 79 characters; cap must be at least 1.
    dst[cap - 1] = 0;
}

// Needs an opened file. Fields without a value are left as they are, so the host's zeroing is what
// makes a missing date or preview readable as 0.
void FillInfo(LibRaw& raw, TRawParams* p) {
    const auto& d = raw.imgdata;
    if (d.other.timestamp > 0) {
        std::time_t t = d.other.timestamp;
        std::tm tm{};
        if (gmtime_r(&t, &tm)) {
            p->Year = static_cast<uint16_t>(tm.tm_year + 1900);
            p->Month = static_cast<uint16_t>(tm.tm_mon + 1);
            p->Day = static_cast<uint16_t>(tm.tm_mday);
            p->Hour = static_cast<uint16_t>(tm.tm_hour);
            p->Minute = static_cast<uint16_t>(tm.tm_min);
            p->Second = static_cast<uint16_t>(tm.tm_sec);
        }
    }
    p->FocalLength = static_cast<int16_t>(d.other.focal_len);
    p->IsoSpeed = static_cast<int16_t>(d.other.iso_speed);
    // Taken before SetOptions runs, so the half-size option has no influence on the reported size.
    p->Width = d.sizes.width;
    p->Height = d.sizes.height;
    p->Orientation = static_cast<uint8_t>(d.sizes.flip + 1);
    CopyText(p->Maker, d.idata.make, sizeof p->Maker);
    CopyText(p->Model, d.idata.model, sizeof p->Model);
    p->ExposureTime = d.other.shutter;
    p->Aperture = d.other.aperture;
    // A missing or non-JPEG preview is no error. For a JPEG only its place in the RAW file is
    // reported, not its bytes, and an offset that does not fit int32_t is left out.
    if (raw.unpack_thumb() == LIBRAW_SUCCESS && d.thumbnail.tformat == LIBRAW_THUMBNAIL_JPEG &&
        d.thumbnail.tlength > 0) {
        int64_t offset = raw.get_internal_data_pointer()->internal_data.toffset;
        if (offset > 0 && offset < INT32_MAX) {
            p->JpegInfo[0] = static_cast<int32_t>(offset);
            p->JpegInfo[1] = static_cast<int32_t>(d.thumbnail.tlength);
        }
    }
}

// Must run before unpack and dcraw_process, which work by these settings. Out-of-range values fall
// back: quality -1 leaves the choice to LibRaw, highlight above 9 becomes 0, a colour space above
// 5 keeps the library's default, and a brightness of 0 becomes 1.0.
void SetOptions(LibRaw& raw, const TRawParams* p) {
    auto& o = raw.imgdata.params;
    o.user_flip = 0;  // the host turns every picture by its record, once
    o.user_qual = p->EnableQuality ? p->Quality : -1;
    o.half_size = p->HalfSize ? 1 : 0;
    o.use_auto_wb = p->AutoWhiteBalance ? 1 : 0;
    o.use_camera_wb = p->CameraWhiteBalance ? 1 : 0;
    o.output_bps = p->Output16Bit ? 16 : 8;
    o.highlight = p->HighLight <= 9 ? p->HighLight : 0;
    if (p->EnableColorSpace && p->ColorSpace <= 5) o.output_color = p->ColorSpace;
    o.bright = static_cast<float>(p->Bright > 0 ? p->Bright : 1.0);
}

// Decodes, fixes the byte order, then writes header and pixels. The reason for a failure goes into
// Status, which is what the host sees, as ReadRawFile does not use the result.
bool WritePicture(LibRaw& raw, TRawParams* p, TOutput& out) {
    int err = raw.unpack();
    if (err == LIBRAW_SUCCESS) err = raw.dcraw_process();
    if (err != LIBRAW_SUCCESS) {
        out.Log(std::string("decode failed: ") + libraw_strerror(err));
        // LibRaw's own errors are negative; they are reported as positive numbers.
        p->Status = err < 0 ? -err : (err == 0 ? 1 : err);
        return false;
    }
    int memErr = 0;
    // The image is allocated by LibRaw and has to be released with dcraw_clear_mem, which the
    // pointer does on every way out.
    std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> img(
        raw.dcraw_make_mem_image(&memErr), LibRaw::dcraw_clear_mem);
    if (!img || img->type != LIBRAW_IMAGE_BITMAP || img->colors != 3) {
        p->Status = 2;
        return false;
    }
    const int w = img->width, h = img->height, bits = img->bits;
    const size_t dataSize = img->data_size;
    std::vector<uint8_t> data(img->data, img->data + dataSize);
    if (bits == 16) {
        // LibRaw answers host-order samples; PPM wants big-endian, our TIFF says little-endian.
        for (size_t i = 0; i + 1 < dataSize; i += 2) {
            // Reading the sample as a number makes the split independent of the host's byte order:
            // 0x1234 is stored as 12 34 for PPM and 34 12 for TIFF.
            uint16_t s;
            std::memcpy(&s, &data[i], 2);
            if (p->OutKind == RAW_OUT_PPM) {
                data[i] = s >> 8;
                data[i + 1] = s & 0xFF;
            } else {
                data[i] = s & 0xFF;
                data[i + 1] = s >> 8;
            }
        }
    }
    std::vector<uint8_t> head;
    if (p->OutKind == RAW_OUT_PPM) {
        std::string h6 = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n" +
            std::to_string(bits == 16 ? 65535 : 255) + "\n";
        head.assign(h6.begin(), h6.end());
    } else {
        head = rawtiff::TiffHeader(w, h, bits, dataSize);
    }
    // A failure here can leave part of the output in the stream.
    if (!out.Write(head.data(), head.size()) || !out.Write(data.data(), data.size())) {
        p->Status = 3;
        return false;
    }
    return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t GetRawLibVersion(void) { return RAW_MODULE_VERSION; }

// Fills the picture information for every file that opens, and decodes pixels only for the PPM and
// TIFF kinds. For another kind the call ends with the information alone and Status 0.
extern "C" __attribute__((visibility("default"))) void ReadRawFile(TRawParams* p) {
    if (!p) return;
    try {
        TOutput out(p);
        if (!p->FileName) {
            p->Status = 1;
            return;
        }
        auto raw = std::make_unique<LibRaw>();
        if (p->Progress.Code) raw->set_progress_handler(ProgressHandler, p);
        int err = raw->open_file(p->FileName);
        if (err != LIBRAW_SUCCESS) {
            out.Log(std::string("open failed: ") + libraw_strerror(err));
            p->Status = err < 0 ? -err : err;
            return;
        }
        FillInfo(*raw, p);
        // Set before decoding, because WritePicture only touches Status when it fails.
        p->Status = 0;
        if (p->OutKind == RAW_OUT_PPM || p->OutKind == RAW_OUT_TIFF) {
            SetOptions(*raw, p);
            WritePicture(*raw, p, out);
        }
    } catch (...) {
        // No exception may cross the C interface into the host, so whatever is thrown ends as
        // status 9.
        p->Status = 9;
    }
}
