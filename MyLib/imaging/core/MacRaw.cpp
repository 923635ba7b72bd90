/*
 * Runs camera RAW files through a decoder module loaded with dlopen and turns the result into
 * bitmaps and picture records. LoadRawBitmap chooses between embedded JPEG, cached JPEG and full
 * decode; DecodeRaw adds the half-size fallback, DecodeWithKind interprets the output and
 * RunModule makes the call. The module receives FParams and writes its output through the static
 * callbacks into FStream. A non-null FStream also marks the component busy, so a nested call is
 * refused before it can overwrite the block in use.
 */
#include "imaging/core/MacRaw.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "base/core/Dates.h"
#include "base/core/Numbers.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/Graphic.h"
#include "base/core/Paths.h"
#include "base/core/UserFolders.h"
#include "imaging/core/Picture.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/PlugInSetup.h"
#include "base/core/Resources.h"

namespace {

// CbWrite enlarges a full stream by this many bytes, so many small writes don't each resize the
// vector. Data can therefore be longer than what was written, and RunModule cuts the rest off.
constexpr size_t kGrowStep = 1048576;

int64_t MillisecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}

// Bytes [offset, offset + length) of a file; false when the range is not inside it.
bool ReadFileRange(const std::string& fileName, int64_t offset, int64_t length, std::vector<uint8_t>& out) {
    // Opening at the end makes tellg answer the file size; a failed tellg gives -1, which refuses
    // any offset below.
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    if (!in || offset < 0 || length <= 0) return false;
    const int64_t size = in.tellg();
    // Comparing with size - offset avoids the overflow that offset + length could run into. With
    // size 100, offset 90 and length 20, 20 > 10 refuses the range.
    if (offset > size || length > size - offset) return false;
    out.resize(static_cast<size_t>(length));
    in.seekg(offset);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), length));
}

// The module's text fields have a fixed size, and one that fills its field may have no terminator;
// strnlen stops at cap in that case.
std::string FixedText(const char* s, size_t cap) { return std::string(s, strnlen(s, cap)); }

TRawStream* AsStream(void* s) { return static_cast<TRawStream*>(s); }

}  // namespace

// ---- module handle -------------------------------------------------------------------------

bool TRawModuleHandle::Load(const std::string& path, int& version) {
    // Dropping the old module first means a failed load leaves the handle empty, not still
    // pointing at the previous module.
    Unload();
    version = 0;
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a decode;
    // RTLD_LOCAL keeps the module's symbols from serving later loads.
    FHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) return false;
    try {
        auto getVersion = reinterpret_cast<TGetRawLibVersion>(dlsym(FHandle, "GetRawLibVersion"));
        if (getVersion) version = getVersion();
        // A module of another version leaves FRead null and is unloaded below, but `version` still
        // tells the caller what it answered.
        if (version == RAW_MODULE_VERSION) FRead = reinterpret_cast<TReadRawFile>(dlsym(FHandle, "ReadRawFile"));
    } catch (...) {
        FRead = nullptr;
    }
    if (!FRead) {
        Unload();
        return false;
    }
    // The decoder keeps worker threads running inside it: a good module is never unmapped.
    if (void* pin = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(pin);
    return true;
}

// For a module that Load accepted, dlclose gives back the reference only; RTLD_NODELETE keeps the
// code mapped for its threads.
void TRawModuleHandle::Unload() {
    FRead = nullptr;
    if (FHandle) dlclose(FHandle);
    FHandle = nullptr;
}

// Components built without a handle of their own share this one, so loading or unloading through
// one of them changes the module for the others too.
std::shared_ptr<TRawModuleHandle> SharedRawModule() {
    static std::shared_ptr<TRawModuleHandle> module = std::make_shared<TRawModuleHandle>();
    return module;
}

// ---- component -----------------------------------------------------------------------------

TMacRawDLL::TMacRawDLL(std::shared_ptr<TRawModuleHandle> module)
    : FModule(module ? std::move(module) : SharedRawModule()) {}

TMacRawDLL::~TMacRawDLL() = default;

// An empty folder selects the per-user data folder. The trailing delimiter matters because file
// names are appended directly.
void TMacRawDLL::SetRawPlugInFolder(const std::string& folder) {
    FRawPlugInFolder = IncludeTrailingPathDelimiter(folder.empty() ? GetLocalAppDataFolder(ProgramFilePath()) : folder);
    ForceFolder(FRawPlugInFolder);
}

void TMacRawDLL::SetCacheFolder(const std::string& folder) {
    FCacheFolder = IncludeTrailingPathDelimiter(folder);
    if (!FCacheFolder.empty()) ForceFolder(FCacheFolder);
}

// Maps one quality number to three module settings: 0 is half size at quality 0, 1 to 4 become
// RawQuality 0 to 3 at full size, and higher values clear EnableQuality and leave RawQuality as it
// was.
void TMacRawDLL::SetRawMyQuality(uint8_t value) {
    FRawMyQuality = value;
    RawHalfColor = false;
    EnableQuality = true;
    if (value == 0) {
        RawQuality = 0;
        RawHalfColor = true;
    } else if (value <= 4) {
        RawQuality = static_cast<uint8_t>(value - 1);
    } else {
        EnableQuality = false;
    }
}

// Writes the settings as hexadecimal fields: 16-bit on, quality 3, brightness off and RawBright
// 1.0 give "1,3,0,64", since 100 is hex 64. The brightness value appears even when it is switched
// off.
std::string TMacRawDLL::SettingsText() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%x,%x,%x,%llx", Raw16bit ? 1 : 0, FRawMyQuality, EnableBright ? 1 : 0,
                  static_cast<unsigned long long>(Round(RawBright * 100)));
    return buf;
}

// Uses the chosen folder only while it exists as a folder; otherwise falls back to the per-user
// one, created on demand.
std::string TMacRawDLL::ModulePath() const {
    if (GetPathKind(FRawPlugInFolder) == 2) return IncludeTrailingPathDelimiter(FRawPlugInFolder) + RAW_MODULE_FILE;
    std::string local = GetLocalAppDataFolder(ProgramFilePath());
    ForceFolder(local);
    return local + RAW_MODULE_FILE;
}

// A refused module still records its version, so RawDLLVersion can show why it was turned down.
// Version 0 means no answer and keeps the earlier value.
bool TMacRawDLL::LoadModule(const std::string& path) {
    int version = 0;
    bool ok = FModule->Load(path, version);
    if (version) FRawDLLVersion = version;
    return ok;
}

// The handler may load a module itself: RunModule checks ModuleLoaded again after this returns.
void TMacRawDLL::LoadRawModule() {
    if (!LoadModule(ModulePath())) {
        FNotFound = true;
        if (OnDLLNotFound) OnDLLNotFound(*this);
    } else {
        FNotFound = false;
    }
}

// The base attempt runs first, so OnDLLNotFound has already fired when the carried module is
// tried. That module is written to the very path that just failed, and FNotFound then reflects the
// second attempt.
void TMacRaw::LoadRawModule() {
    TMacRawDLL::LoadRawModule();
    if (ModuleLoaded()) return;
    const std::string path = ModulePath();
    try {
        RegisterPlugInResources();
        TResourceData r = GetResource("RAWDLL_RSC");
        WriteWholeFile(path, r.Data, r.Size);
        FNotFound = !LoadModule(path);
    } catch (const std::exception&) {
        FNotFound = true;  // a build without LibRaw carries no module
    }
}

// Rebuilds the whole block before each run. The memset matters: callbacks that aren't set stay
// null, and no status, date or JPEG position from an earlier file survives.
void TMacRawDLL::FillParams(TRawOutFormat kind) {
    std::memset(&FParams, 0, sizeof FParams);
    TRawParams& p = FParams;
    p.Quality = RawQuality;
    p.EnableQuality = EnableQuality;
    p.Always1a = 1;
    // CRWBL_NONE sets neither white balance flag.
    p.AutoWhiteBalance = RawWhiteBalance == CRWBL_AUTO;
    p.CameraWhiteBalance = RawWhiteBalance == CRWBL_CAMERA;
    p.Output16Bit = Raw16bit;
    p.HighLight = RawHighLight > 9 ? 0 : RawHighLight;
    p.EnableColorSpace = EnableColorSpace;
    p.HalfSize = RawHalfColor;
    p.Always1b = 1;
    p.Always1c = 1;
    p.ColorSpace = static_cast<uint8_t>(RawColorSpace);
    p.Bright = EnableBright ? RawBright : 1.0;
    // Pairs a static function with this object; the module hands the pointer back as `data`, which
    // the callbacks cast back to reach the component.
    auto cb = [this](void* code) { return TRawCallback{code, this}; };
    p.CreateStream = cb(reinterpret_cast<void*>(&CbCreateStream));
    p.FreeStream = cb(reinterpret_cast<void*>(&CbFreeStream));
    p.LoadStream = cb(reinterpret_cast<void*>(&CbLoadStream));
    p.SaveStream = cb(reinterpret_cast<void*>(&CbSaveStream));
    p.Write = cb(reinterpret_cast<void*>(&CbWrite));
    p.Read = cb(reinterpret_cast<void*>(&CbRead));
    p.Seek = cb(reinterpret_cast<void*>(&CbSeek));
    p.Position = cb(reinterpret_cast<void*>(&CbPosition));
    if (DebugLS) p.Log = cb(reinterpret_cast<void*>(&CbLog));
    // The thumbnail, info and info-with-JPEG kinds all ask for JPEG output; only the two full
    // decodes report progress.
    p.OutKind = kind == CROUT_PPM ? RAW_OUT_PPM : kind == CROUT_TIFF ? RAW_OUT_TIFF : RAW_OUT_JPEG;
    if ((kind == CROUT_PPM || kind == CROUT_TIFF) && RawProgress) p.Progress = cb(reinterpret_cast<void*>(&CbProgress));
}

std::unique_ptr<TRawStream> TMacRawDLL::RunModule(const std::string& fileName, TRawOutFormat kind) {
    // CbProgress and CbLog let the application handle messages, and those can lead back here while
    // the module is still running. Refusing before FillParams keeps the block it is working with
    // intact.
    if (FStream) {
        FLastStatus = 254;  // the running call's block is left alone
        return nullptr;
    }
    FillParams(kind);
    FOutputEnd = 0;
    if (!ModuleLoaded()) LoadRawModule();
    if (!ModuleLoaded()) {
        FLastStatus = -1;
        return nullptr;
    }
    const std::string ext = kind == CROUT_PPM ? ".ppm" : kind == CROUT_TIFF ? ".tiff" : ".jpg";
    try {
        // FStream must be set before Read, as it is both the output target and the busy mark.
        FStream = std::make_unique<TRawStream>();
        FFileName = fileName;
        FParams.OutStream = FStream.get();
        // FParams holds only a pointer to the name, so the text is kept in a member that outlives
        // the call.
        FParams.FileName = FFileName.c_str();
        std::fill(std::begin(FJpegInfo), std::end(FJpegInfo), 0);
        FHasDate = false;
        FModule->Read(&FParams);
        if (FParams.Status == 0) {
            std::copy(std::begin(FParams.JpegInfo), std::end(FParams.JpegInfo), FJpegInfo);
            if (FParams.Year != 0) {
                // The module answers UTC; the picture keeps the wall-clock time of the zone rules
                // in force on that date. A date that cannot exist counts as no date.
                TDateTime utc;
                // When the date can't be encoded, Year stays non-zero while FHasDate stays false;
                // FillPictInfo then takes the file's modification time.
                if (TryEncodeDateTime(FParams.Year, FParams.Month, FParams.Day, FParams.Hour, FParams.Minute,
                                      FParams.Second, 0, utc)) {
                    FPictureDate = UnixToLocalDateTime(DateTimeToUnix(utc));
                    FHasDate = true;
                    // Writing the local parts back makes Params() agree with PictureDate.
                    const TDateTimeParts d = DecodeDateTime(FPictureDate);
                    FParams.Year = d.Year;
                    FParams.Month = d.Month;
                    FParams.Day = d.Day;
                    FParams.Hour = d.Hour;
                    FParams.Minute = d.Minute;
                    FParams.Second = d.Second;
                }
            }
            if (kind == CROUT_INFOJPEG) SaveEmbeddedJpeg(fileName);
        }
        if ((kind == CROUT_PPM || kind == CROUT_TIFF) && !FStream->Data.empty()) {
            // Cuts the spare growth to the position after the last write: 1,500,000 bytes written
            // in 4096-byte blocks leave a 2,097,152-byte buffer before this.
            if (FOutputEnd < FStream->Data.size()) FStream->Data.resize(FOutputEnd);
            FStream->Position = 0;
            // Saves a copy named after the source, in AutoSaveFolder if that exists, else beside
            // the source: "/a/b.cr2" gives "/a/b.tiff". A target equal to the source is skipped so
            // the RAW file isn't overwritten, and a failed save doesn't fail the decode.
            if (EnableAutoSave) {
                try {
                    const std::string folder = GetPathKind(AutoSaveFolder) == 2
                        ? IncludeTrailingPathDelimiter(AutoSaveFolder)
                        : fileName.substr(0, fileName.find_last_of('/') + 1);
                    std::string base = fileName.substr(fileName.find_last_of('/') + 1);
                    base = base.substr(0, base.find_last_of('.')) + ext;
                    if (folder + base != fileName)
                        WriteWholeFile(folder + base, FStream->Data.data(), FStream->Data.size());
                } catch (...) {}
            }
        }
    } catch (...) {
        // Releasing the stream also ends the busy state; otherwise later calls would all answer
        // 254.
        FStream.reset();
        FParams.Status = FLastStatus = 255;
        return nullptr;
    }
    FParams.OutStream = nullptr;
    FLastStatus = FParams.Status;
    // The move empties FStream, so the component is free again as soon as the caller has the
    // output.
    return std::move(FStream);
}

// Copies the embedded JPEG, found by offset and length in FJpegInfo[0] and [1], to the cache
// folder under the name in JpegPart. An existing file is kept unless ForcePutJpeg is set. An
// exception from the write reaches RunModule, which turns it into status 255.
void TMacRawDLL::SaveEmbeddedJpeg(const std::string& fileName) {
    if (FJpegInfo[0] <= 0 || FJpegInfo[1] <= 0 || JpegPart.empty() || GetPathKind(FCacheFolder) != 2) return;
    const std::string target = FCacheFolder + JpegPart;
    if (!ForcePutJpeg && GetPathKind(target) == 1) return;
    std::vector<uint8_t> bytes;
    if (!ReadFileRange(fileName, FJpegInfo[0], FJpegInfo[1], bytes)) return;
    bytes[0] = 0xFF;
    WriteWholeFile(target, bytes.data(), bytes.size());
}

std::unique_ptr<TDibBitmap> TMacRawDLL::EmbeddedJpegToBitmap(const std::string& fileName, int32_t offset,
                                                             int32_t length, bool preview, const TPictInfo* info) {
    std::unique_ptr<TDibBitmap> result;
    if (offset > 0 && length > 0) {
        // Announces the preview state before decoding; the call near the end always resets it to
        // false, also when there was no JPEG or it failed to load.
        if (OnChangeSusiePreview) OnChangeSusiePreview(*this, preview);
        try {
            std::vector<uint8_t> bytes;
            if (ReadFileRange(fileName, offset, length, bytes)) {
                bytes[0] = 0xFF;  // some cameras store the marker's first byte as 00
                TPicture picture;
                picture.LoadFromMemory(".jpg", bytes.data(), bytes.size());
                const TGraphic* g = picture.Graphic();
                const int w = g->Width(), h = g->Height();
                // Only pictures up to 1023 wide are cut. A 160x120 preview of a 3000x2000 RAW
                // should be 106 high, so a = (120 - 106) / 2 = 7 and the result has 120 - 14 - 1 =
                // 105 rows, drawn from 7 rows down.
                if (w >= 1 && w <= 1023 && h >= 1 && info && info->Exif.PixelWidth > 0 && info->Exif.PixelHeight > 0) {
                    // Cut the preview's letterbox bands to the RAW picture's proportions.
                    const int a = std::max(0,
                                           (h -
                                            static_cast<int>(std::floor(static_cast<double>(info->Exif.PixelHeight) /
                                                                        info->Exif.PixelWidth * w))) /
                                               2);
                    if (h - 2 * a - 1 > 0) {
                        result = NewBitmapOfDepth(w, h - 2 * a - 1, 24);
                        if (result) g->Draw(*result, 0, -a);
                    }
                }
                // Wider previews, or a record without pixel sizes, are converted uncut.
                if (!result) result = PictureToBitmap24(&picture);
            }
        } catch (...) {
            result.reset();
        }
    }
    if (OnChangeSusiePreview) OnChangeSusiePreview(*this, false);
    return result;
}

// Copies the module's answers into the record. Year 0 leaves the record untouched, including
// InfoRead, which lets LoadRawBitmap ask again with CROUT_GETINFO.
void TMacRawDLL::FillPictInfo(const std::string& fileName, TPictInfo& info) const {
    if (FParams.Year == 0) return;
    uint32_t dos;
    if (FHasDate) {
        dos = DateTimeToDosDate(FPictureDate);
    } else {
        struct stat st {};
        dos = ::stat(fileName.c_str(), &st) == 0 ? DateTimeToDosDate(UnixToLocalDateTime(st.st_mtime)) : 0;
    }
    info.ShotDate = info.FileDate = dos;
    info.InfoRead = 1;
    info.Exif.PixelWidth = FParams.Width;
    info.Exif.PixelHeight = FParams.Height;
    info.Exif.Maker = FixedText(FParams.Maker, sizeof FParams.Maker);
    info.Exif.Model = FixedText(FParams.Model, sizeof FParams.Model);
    if (info.Exif.Model == "DYNAX SWEET DIGITAL") info.Exif.Model = "ALPHA SWEET DIGITAL";
    // Module codes are the decoder's flip plus one.
    switch (FParams.Orientation) {
    // Code 4 is flip 3, a half turn, which EXIF writes as 3. Codes 6 and 7 are flips 5 and 6, the
    // quarter turns that EXIF numbers 8 and 6.
    case 4:
        info.Exif.Orientation = 3;
        break;
    case 6:
        info.Exif.Orientation = 8;
        break;
    case 7:
        info.Exif.Orientation = 6;
        break;
    default:
        info.Exif.Orientation = 1;
        break;
    }
    if (!info.Exif.Detail) info.Exif.Detail = std::make_unique<ExifData>();
    ExifData& e = *info.Exif.Detail;
    // The cast drops fractions: 18.7 mm is stored as 18/1.
    e.FocalNum = static_cast<uint16_t>(FParams.FocalLength);
    e.FocalDen = 1;
    e.Iso = static_cast<uint16_t>(FParams.IsoSpeed);
    e.BiasNum = 0;
    const double t = FParams.ExposureTime, f = FParams.Aperture;
    // Short times become 1/n, so 0.004 s is 1/250; from one second on they are hundredths, so 2.5
    // s is 250/100. Zero leaves the stored fraction alone.
    if (t > 0 && t < 1) {
        e.ExposureNum = 1;
        e.ExposureDen = static_cast<int32_t>(Round(1 / t));
    } else if (t >= 1) {
        e.ExposureNum = static_cast<int32_t>(Round(t * 100));
        e.ExposureDen = 100;
    }
    if (f > 0) {
        e.FNumberNum = static_cast<uint16_t>(Round(f * 10));
        e.FNumberDen = 10;
    }
    e.Flags &= static_cast<uint16_t>(~0x800u);
}

std::unique_ptr<TDibBitmap> TMacRawDLL::DecodeWithKind(const std::string& fileName, TPictInfo* info,
                                                       TRawOutFormat kind) {
    if (FStream) {
        FLastStatus = 254;
        return nullptr;
    }
    // Fixed for each decode made through here, so auto-save works only for direct callers of
    // RunModule.
    EnableAutoSave = false;
    RawOutFormat = kind;
    RawWhiteBalance = CRWBL_CAMERA;
    EnableQuality = true;
    const auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<TRawStream> out = RunModule(fileName, kind);
    FDecodeMs = MillisecondsSince(t0);
    if (!out) return nullptr;
    // The component stays busy until its output is gone.
    FStream = std::move(out);
    std::unique_ptr<TDibBitmap> bitmap;
    try {
        if (FParams.Status == 0) {
            // Must run before the thumbnail is made: EmbeddedJpegToBitmap crops by the pixel size
            // stored here.
            if (info) FillPictInfo(fileName, *info);
            if (kind == CROUT_THUMB) {
                // Slots 2 and 3 locate a second JPEG, and slots 4 and 5 decide whether it counts
                // as a preview. If it is absent or unusable, the one in slots 0 and 1 is taken.
                if (UseExifThumb && FJpegInfo[2] > 0 && FJpegInfo[3] > 0)
                    bitmap = EmbeddedJpegToBitmap(fileName, FJpegInfo[2], FJpegInfo[3],
                                                  FJpegInfo[4] >= 640 && FJpegInfo[5] >= 480, info);
                if (!bitmap) bitmap = EmbeddedJpegToBitmap(fileName, FJpegInfo[0], FJpegInfo[1], UseExifThumb, info);
            } else if (kind == CROUT_PPM && !FStream->Data.empty()) {
                bitmap = PpmStreamToBitmap(FStream->Data.data(), FStream->Data.size());
            } else if (kind == CROUT_TIFF && !FStream->Data.empty()) {
                bitmap = TiffStreamToBitmap(FStream->Data.data(), FStream->Data.size());
            }
        }
    } catch (...) {
        bitmap.reset();
    }
    // Released before OnRawOnDEP runs, so its handler can start another decode. Clearing the extra
    // streams frees those the module never gave back.
    FStream.reset();
    FExtraStreams.clear();
    if (bitmap && info) {
        if (OnRawOnDEP) OnRawOnDEP(*this, fileName, info);
        info->LoadFailed = 0;
    }
    return bitmap;
}

// When no thumbnail comes out, tries a half-size full decode. Status 254 is excluded because a
// busy component would refuse again. Restoring the quality through the setter also derives
// RawQuality, RawHalfColor and EnableQuality anew, replacing values set directly.
std::unique_ptr<TDibBitmap> TMacRawDLL::DecodeRaw(const std::string& fileName, TPictInfo* info, TRawOutFormat kind) {
    const uint8_t quality = FRawMyQuality;
    std::unique_ptr<TDibBitmap> bitmap = DecodeWithKind(fileName, info, kind);
    if (!bitmap && kind == CROUT_THUMB && FLastStatus != 254) {
        SetRawMyQuality(0);  // half size
        bitmap = DecodeWithKind(fileName, info, CROUT_TIFF);
    }
    SetRawMyQuality(quality);
    return bitmap;
}

std::unique_ptr<TDibBitmap> TMacRawDLL::LoadRawBitmap(const std::string& fileName, TPictInfo* info, int mode) {
    std::unique_ptr<TDibBitmap> bitmap;
    if (mode == 0) bitmap = DecodeRaw(fileName, info, CROUT_THUMB);
    // The cache file is named by the record's Id, so without a record nothing is read from or
    // written to the cache.
    const std::string cache = info ? FCacheFolder + "raw_" + std::to_string(info->Id) + ".jpg" : std::string();
    if (!bitmap && info && mode != 2 && GetPathKind(cache) == 1) {
        try {
            TPicture picture;
            picture.LoadFromFile(cache);
            bitmap = PictureToBitmap24(&picture);
        } catch (...) {
            bitmap.reset();
        }
    }
    if (!bitmap) {
        bitmap = DecodeRaw(fileName, info, CROUT_TIFF);
        if (SaveJPEGAfterDEP && bitmap && info && GetPathKind(FCacheFolder) == 2) {
            const auto t0 = std::chrono::steady_clock::now();
            bool saved = TrySaveBitmapJpeg(cache, bitmap.get(), 95);
            FCacheSaveMs = MillisecondsSince(t0);
            // RawText notes the settings the cached JPEG was made with; mode 0 leaves it
            // unchanged.
            if (saved && mode != 0) info->RawText = SettingsText();
        }
    }
    // A picture taken from the cache never ran the module, so the record may still be empty. This
    // call only fills it; CROUT_GETINFO yields no bitmap.
    if (info && !info->InfoRead) DecodeRaw(fileName, info, CROUT_GETINFO);
    return bitmap;
}

// ---- callbacks -----------------------------------------------------------------------------

void TMacRawDLL::CbCreateStream(void* data, void** stream) {
    // The component owns the new stream; the module's pointer is valid until CbFreeStream or the
    // clearing at the end of DecodeWithKind.
    auto* self = static_cast<TMacRawDLL*>(data);
    self->FExtraStreams.push_back(std::make_unique<TRawStream>());
    *stream = self->FExtraStreams.back().get();
}

void TMacRawDLL::CbFreeStream(void* data, void* stream) {
    auto* self = static_cast<TMacRawDLL*>(data);
    auto& v = self->FExtraStreams;
    // The main output stream isn't in this list, so passing it here frees nothing.
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& s) { return s.get() == stream; }), v.end());
}

void TMacRawDLL::CbLoadStream(void*, void* stream, const char* fileName) {
    // Exceptions are stopped here because they must not unwind through the module's own frames.
    // The same holds for CbSaveStream and CbWrite.
    try {
        AsStream(stream)->Data = ReadWholeFile(fileName);
        AsStream(stream)->Position = 0;
    } catch (...) {}
}

void TMacRawDLL::CbSaveStream(void*, void* stream, const char* fileName) {
    try {
        WriteWholeFile(fileName, AsStream(stream)->Data.data(), AsStream(stream)->Data.size());
    } catch (...) {}
}

void TMacRawDLL::CbWrite(void* data, void* stream, const void* buffer, int32_t* written, int32_t count) {
    auto* self = static_cast<TMacRawDLL*>(data);
    TRawStream* s = AsStream(stream);
    *written = 0;
    if (!s || count <= 0) return;
    try {
        // Grows by the step at the exact end, then to the full need if that isn't enough:
        // 3,000,000 bytes into an empty stream resize it to 1,048,576 and then 3,000,000. After a
        // seek past the end, the gap is filled with zeros.
        if (s->Position == s->Data.size()) s->Data.resize(s->Data.size() + kGrowStep);
        if (s->Position + static_cast<size_t>(count) > s->Data.size()) s->Data.resize(s->Position + count);
        std::memcpy(s->Data.data() + s->Position, buffer, static_cast<size_t>(count));
        s->Position += static_cast<size_t>(count);
        *written = count;
        // Only the main output's end is tracked, since RunModule trims that stream alone.
        if (s == self->FStream.get()) self->FOutputEnd = s->Position;
    } catch (...) {}
}

void TMacRawDLL::CbRead(void*, void* stream, void* buffer, int32_t* read, int32_t count) {
    TRawStream* s = AsStream(stream);
    *read = 0;
    if (!s || count <= 0 || s->Position >= s->Data.size()) return;
    // Reads near the end are shortened: 20 bytes asked at position 90 of 100 give 10.
    const size_t n = std::min(static_cast<size_t>(count), s->Data.size() - s->Position);
    std::memcpy(buffer, s->Data.data() + s->Position, n);
    s->Position += n;
    *read = static_cast<int32_t>(n);
}

void TMacRawDLL::CbSeek(void*, void* stream, int64_t offset, int64_t* result, int32_t origin) {
    TRawStream* s = AsStream(stream);
    // Origin 1 counts from the current position, 2 from the end of Data, anything else from the
    // start. Results below zero become 0, but there is no upper limit; CbRead then answers 0
    // bytes.
    int64_t base = origin == 1 ? static_cast<int64_t>(s->Position)
        : origin == 2          ? static_cast<int64_t>(s->Data.size())
                               : 0;
    s->Position = static_cast<size_t>(std::max<int64_t>(0, base + offset));
    *result = static_cast<int64_t>(s->Position);
}

void TMacRawDLL::CbPosition(void*, void* stream, int64_t* position) {
    *position = static_cast<int64_t>(AsStream(stream)->Position);
}

void TMacRawDLL::CbProgress(void* data, int32_t percent) {
    auto* self = static_cast<TMacRawDLL*>(data);
    // Checked again because the handler may have been cleared since FillParams registered the
    // callback.
    if (self->RawProgress) self->RawProgress(*self, percent);
    if (self->ProcessMessages) self->ProcessMessages();
}

void TMacRawDLL::CbLog(void* data, const char* text) {
    auto* self = static_cast<TMacRawDLL*>(data);
    if (self->DebugLS) self->DebugLS(text ? text : "");
    if (self->ProcessMessages) self->ProcessMessages();
}
