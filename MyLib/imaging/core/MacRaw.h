#pragma once
// TMacRawDLL / TMacRaw: camera RAW pictures through the RAW module (rawtvrl.so): the embedded
// JPEG for thumbnails, a full decode (cached as a JPEG) for pictures, and the picture record.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/core/DateTime.h"
#include "imaging/core/DibBitmap.h"
#include "pictinfo/core/PictInfo.h"
#include "imaging/raw/RawModuleApi.h"

enum TRawOutFormat { CROUT_THUMB, CROUT_PPM, CROUT_TIFF, CROUT_GETINFO, CROUT_INFOJPEG };
enum TRawWhiteBalance { CRWBL_NONE, CRWBL_AUTO, CRWBL_CAMERA };
enum TRawColorSpace { CCSP_RAW, CCSP_SRGB, CCSP_ADOBE, CCSP_WIDE, CCSP_PROPHOTO, CCSP_XYZ };

// A loaded module; the program shares one (SharedRawModule), tests make their own.
class TRawModuleHandle {
public:
    ~TRawModuleHandle() { Unload(); }
    // Loads the file; answers the module's version in `version` (0 when none). The module stays
    // loaded only when it answers RAW_MODULE_VERSION and has ReadRawFile.
    bool Load(const std::string& path, int& version);
    void Unload();
    bool Loaded() const { return FRead != nullptr; }
    void Read(TRawParams* p) const { FRead(p); }

private:
    void* FHandle = nullptr;
    TReadRawFile FRead = nullptr;
};
std::shared_ptr<TRawModuleHandle> SharedRawModule();

// The module's output: a growing memory stream.
struct TRawStream {
    std::vector<uint8_t> Data;
    size_t Position = 0;
};

class TMacRawDLL;

using TRawProgress = std::function<void(TMacRawDLL& sender, int percent)>;
// After a picture was decoded, with its file and record.
using TRawDEPEVT = std::function<void(TMacRawDLL& sender, const std::string& fileName, TPictInfo* info)>;
using TRawChangeSusiePreview = std::function<void(TMacRawDLL& sender, bool preview)>;

class TMacRawDLL {
public:
    explicit TMacRawDLL(std::shared_ptr<TRawModuleHandle> module = nullptr);
    virtual ~TMacRawDLL();
    TMacRawDLL(const TMacRawDLL&) = delete;
    TMacRawDLL& operator=(const TMacRawDLL&) = delete;

    std::string AutoSaveFolder;
    std::string JpegPart;
    bool ForcePutJpeg = false;
    TRawOutFormat RawOutFormat = CROUT_THUMB;
    TRawWhiteBalance RawWhiteBalance = CRWBL_CAMERA;
    TRawColorSpace RawColorSpace = CCSP_RAW;
    bool EnableColorSpace = false;
    bool Raw16bit = false;
    uint8_t RawHighLight = 0;
    double RawBright = 1.0;
    bool EnableBright = false;
    uint8_t RawQuality = 0;
    bool EnableQuality = true;
    bool RawHalfColor = true;
    bool EnableAutoSave = false;
    bool SaveJPEGAfterDEP = false;
    bool UseExifThumb = false;

    TRawProgress RawProgress;
    std::function<void(TMacRawDLL& sender)> OnDLLNotFound;
    TRawDEPEVT OnRawOnDEP;
    TRawChangeSusiePreview OnChangeSusiePreview;
    // Stands for the log list box: when set, the module's log lines arrive here.
    std::function<void(const std::string& line)> DebugLS;
    // Lets the application handle pending messages during progress and log callbacks.
    std::function<void()> ProcessMessages;

    const std::string& RawPlugInFolder() const { return FRawPlugInFolder; }
    void SetRawPlugInFolder(const std::string& folder);
    const std::string& CacheFolder() const { return FCacheFolder; }
    void SetCacheFolder(const std::string& folder);
    uint8_t RawMyQuality() const { return FRawMyQuality; }
    void SetRawMyQuality(uint8_t value);
    std::string SettingsText() const;
    int RawDLLVersion() const { return FRawDLLVersion; }
    bool NotFound() const { return FNotFound; }
    bool Busy() const { return FStream != nullptr; }
    const TRawParams& Params() const { return FParams; }
    // Status of the last call: the module's, 254 when refused because a decode was running,
    // 255 after an exception, -1 without a module.
    int Status() const { return FLastStatus; }
    // The picture date of the last decode, local wall-clock time; false when it had none.
    bool PictureDate(TDateTime& dt) const {
        dt = FPictureDate;
        return FHasDate;
    }
    const int32_t* JpegInfo() const { return FJpegInfo; }
    int64_t DecodeMilliseconds() const { return FDecodeMs; }
    int64_t CacheSaveMilliseconds() const { return FCacheSaveMs; }

    std::unique_ptr<TDibBitmap> DecodeRaw(const std::string& fileName, TPictInfo* info, TRawOutFormat kind);
    // Mode 0 the embedded thumbnail first; 1 the cache file, then a full decode; 2 a full decode.
    std::unique_ptr<TDibBitmap> LoadRawBitmap(const std::string& fileName, TPictInfo* info, int mode);
    // Runs the module; answers its output (nil when busy, not loaded or on an error).
    std::unique_ptr<TRawStream> RunModule(const std::string& fileName, TRawOutFormat kind);

    virtual void LoadRawModule();
    bool LoadModule(const std::string& path);
    std::string ModulePath() const;

protected:
    bool ModuleLoaded() const { return FModule && FModule->Loaded(); }
    std::shared_ptr<TRawModuleHandle> FModule;
    bool FNotFound = false;

private:
    std::unique_ptr<TDibBitmap> DecodeWithKind(const std::string& fileName, TPictInfo* info, TRawOutFormat kind);
    std::unique_ptr<TDibBitmap> EmbeddedJpegToBitmap(const std::string& fileName, int32_t offset, int32_t length,
                                                     bool preview, const TPictInfo* info);
    void FillPictInfo(const std::string& fileName, TPictInfo& info) const;
    void SaveEmbeddedJpeg(const std::string& fileName);
    void FillParams(TRawOutFormat kind);

    static void CbCreateStream(void* data, void** stream);
    static void CbFreeStream(void* data, void* stream);
    static void CbLoadStream(void* data, void* stream, const char* fileName);
    static void CbSaveStream(void* data, void* stream, const char* fileName);
    static void CbWrite(void* data, void* stream, const void* buffer, int32_t* written, int32_t count);
    static void CbRead(void* data, void* stream, void* buffer, int32_t* read, int32_t count);
    static void CbSeek(void* data, void* stream, int64_t offset, int64_t* result, int32_t origin);
    static void CbPosition(void* data, void* stream, int64_t* position);
    static void CbProgress(void* data, int32_t percent);
    static void CbLog(void* data, const char* text);

    std::string FRawPlugInFolder;
    std::string FCacheFolder;
    uint8_t FRawMyQuality = 0;
    int FRawDLLVersion = RAW_MODULE_VERSION;
    TRawParams FParams{};
    int FLastStatus = 0;
    std::unique_ptr<TRawStream> FStream;
    std::vector<std::unique_ptr<TRawStream>> FExtraStreams;  // made by the module's create callback
    size_t FOutputEnd = 0;
    std::string FFileName;
    int32_t FJpegInfo[6] = {0, 0, 0, 0, 0, 0};
    TDateTime FPictureDate = 0;
    bool FHasDate = false;
    int64_t FDecodeMs = 0;
    int64_t FCacheSaveMs = 0;
};

// Writes the carried module next to the failed one and tries once more.
class TMacRaw : public TMacRawDLL {
public:
    using TMacRawDLL::TMacRawDLL;
    void LoadRawModule() override;
};
