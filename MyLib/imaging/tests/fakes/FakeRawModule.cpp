// A stand-in RAW module for tests. The "RAW file" is text: "FAKERAW", then key=value lines up to
// "END"; bytes after END are the embedded JPEG when jpeg=1. Keys: status, year, month, day, hour,
// minute, second, width, height, flip (module orientation code), maker, model, focal, iso,
// exposure, aperture, outw, outh (size of the TIFF/PPM output, 0 = none), progress (call it),
// version (answer of GetRawLibVersion from the environment FAKERAW_VERSION).
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/raw/RawModuleApi.h"
#include "imaging/raw/RawTiffHeader.h"

extern "C" __attribute__((visibility("default"))) int32_t GetRawLibVersion(void) {
    const char* v = std::getenv("FAKERAW_VERSION");
    return v ? std::atoi(v) : RAW_MODULE_VERSION;
}

extern "C" __attribute__((visibility("default"))) void ReadRawFile(TRawParams* p) {
    std::ifstream in(p->FileName, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != "FAKERAW") {
        p->Status = 7;
        return;
    }
    std::map<std::string, std::string> kv;
    while (std::getline(in, line) && line != "END") {
        auto eq = line.find('=');
        if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
    }
    const auto after = static_cast<int32_t>(in.tellg());
    in.seekg(0, std::ios::end);
    const auto total = static_cast<int32_t>(in.tellg());
    auto num = [&](const char* k) { return kv.count(k) ? std::atof(kv[k].c_str()) : 0.0; };
    p->Status = static_cast<int32_t>(num("status"));
    p->Year = num("year");
    p->Month = num("month");
    p->Day = num("day");
    p->Hour = num("hour");
    p->Minute = num("minute");
    p->Second = num("second");
    p->Width = num("width");
    p->Height = num("height");
    p->Orientation = static_cast<uint8_t>(kv.count("flip") ? num("flip") : 1);
    std::strncpy(p->Maker, kv["maker"].c_str(), sizeof p->Maker - 1);
    std::strncpy(p->Model, kv["model"].c_str(), sizeof p->Model - 1);
    p->FocalLength = num("focal");
    p->IsoSpeed = num("iso");
    p->ExposureTime = num("exposure");
    p->Aperture = num("aperture");
    if (num("jpeg") != 0 && total > after) {
        p->JpegInfo[0] = after;
        p->JpegInfo[1] = total - after;
    }
    if (num("progress") != 0 && p->Progress.Code)
        reinterpret_cast<TRawProgressCb>(p->Progress.Code)(p->Progress.Data, 50);
    if (p->Log.Code) reinterpret_cast<TRawLogCb>(p->Log.Code)(p->Log.Data, "fake decode");
    const int w = num("outw"), h = num("outh");
    if (p->Status != 0 || w <= 0 || h <= 0 || (p->OutKind != RAW_OUT_TIFF && p->OutKind != RAW_OUT_PPM)) return;
    // Output: a picture of the asked size, red ramp across, blue = half size flag * 255.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* q = &px[(static_cast<size_t>(y) * w + x) * 3];
            q[0] = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
            q[1] = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
            q[2] = p->HalfSize ? 255 : 0;
        }
    std::vector<uint8_t> head;
    if (p->OutKind == RAW_OUT_PPM) {
        std::string s = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
        head.assign(s.begin(), s.end());
    } else {
        head = rawtiff::TiffHeader(w, h, 8, px.size());
    }
    auto write = reinterpret_cast<TRawWrite>(p->Write.Code);
    int32_t n = 0;
    write(p->Write.Data, p->OutStream, head.data(), &n, static_cast<int32_t>(head.size()));
    write(p->Write.Data, p->OutStream, px.data(), &n, static_cast<int32_t>(px.size()));
}
