// imgtool raw FILE (--thumb|--full|--info) [--out FILE] [--module DIR]: a camera RAW file through
// the RAW module (the existing folder DIR holds rawtvrl.so; the carried module is written there
// when it is missing).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/core/DateTime.h"
#include "imaging/core/MacRaw.h"
#include "imaging/core/PictureSave.h"

namespace fs = std::filesystem;

// Arguments are checked first, then the module folder, then the decoding result, and each stage
// has its own message. Status 2 means a wrong command line, status 1 a failure while carrying it
// out.
int RawCommand(const std::vector<std::string>& args) {
    std::string file, mode, out, module;
    bool bad = false;
    for (size_t i = 0; i < args.size() && !bad; ++i) {
        const std::string& a = args[i];
        // The last mode given wins. An --out or --module with no value after it matches none of
        // the branches, as its leading dashes keep it from being taken for the file, and so leads
        // to the usage text; a second plain argument does the same.
        if (a == "--thumb" || a == "--full" || a == "--info") mode = a;
        else if (a == "--out" && i + 1 < args.size()) out = args[++i];
        else if (a == "--module" && i + 1 < args.size()) module = args[++i];
        else if (file.empty() && a.rfind("--", 0) != 0) file = a;
        else bad = true;
    }
    if (bad || file.empty() || mode.empty()) {
        std::fprintf(stderr, "usage: imgtool raw FILE (--thumb|--full|--info) [--out FILE] [--module DIR]\n");
        return 2;
    }
    // The module is written only into a folder that is there: the tool never makes folders.
    std::error_code ec;
    // With an error code passed in, a folder that cannot be examined counts as absent instead of
    // raising an exception.
    if (!module.empty() && !fs::is_directory(module, ec)) {
        std::fprintf(stderr, "imgtool: %s: no such folder for the RAW module\n", module.c_str());
        return 1;
    }
    TMacRaw raw;
    raw.SetRawPlugInFolder(module);
    raw.SetRawMyQuality(1);
    TPictInfo info;
    std::unique_ptr<TDibBitmap> bmp;
    if (mode == "--info") raw.DecodeRaw(file, &info, CROUT_GETINFO);
    else bmp = raw.LoadRawBitmap(file, &info, mode == "--thumb" ? 0 : 2);
    // This is asked before the result is looked at; otherwise a missing module would be reported
    // as a picture that cannot be decoded.
    if (raw.NotFound()) {
        std::fprintf(stderr, "imgtool: no RAW module (version %d)\n", raw.RawDLLVersion());
        return 1;
    }
    // --info makes no bitmap, so its success is read from InfoRead, while the other modes are
    // judged by the bitmap.
    if (mode == "--info" ? !info.InfoRead : !bmp) {
        std::fprintf(stderr, "imgtool: %s: cannot decode (status %d)\n", file.c_str(), raw.Status());
        return 1;
    }
    TDateTime dt;
    std::string date = "none";
    if (raw.PictureDate(dt)) {
        TDateTimeParts p = DecodeDateTime(dt);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute,
                      p.Second);
        date = buf;
    }
    std::printf("%s: %dx%d, %s %s, date %s, orientation %d", file.c_str(), info.Exif.PixelWidth, info.Exif.PixelHeight,
                info.Exif.Maker.c_str(), info.Exif.Model.c_str(), date.c_str(), info.Exif.Orientation);
    // Detail may be null, and then this part is left out. A zero denominator prints f/0.0 instead
    // of dividing; 28 over 10 prints f/2.8.
    if (info.Exif.Detail)
        std::printf(
            ", ISO %d, %d/%d s, f/%.1f", info.Exif.Detail->Iso, info.Exif.Detail->ExposureNum,
            info.Exif.Detail->ExposureDen,
            info.Exif.Detail->FNumberDen ? double(info.Exif.Detail->FNumberNum) / info.Exif.Detail->FNumberDen : 0.0);
    if (bmp) std::printf(", %s %dx%d", mode == "--thumb" ? "thumbnail" : "picture", bmp->Width(), bmp->Height());
    std::printf("\n");
    // With --info there is no bitmap, so --out has no effect. The information line is already
    // printed when a failed write turns the status to 1.
    if (bmp && !out.empty() && !SaveBitmapByExt(bmp.get(), out, 90, false, clNone)) {
        std::fprintf(stderr, "imgtool: %s: cannot write\n", out.c_str());
        return 1;
    }
    return 0;
}
