#pragma once
// Image plug-ins (*.spi shared objects with the import interface of imaging/plugins/SpiApi.h):
// the plug-in wrappers, the process's plug-in set TSPIs, the decoding job and the two graphics.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/core/Errors.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/Graphic.h"
#include "imaging/plugins/SpiApi.h"

class TPictureFormats;

class ESPIInvalidSPI : public ETovarelError {
public:
    using ETovarelError::ETovarelError;
};
class ESPIInvalidAPI : public ETovarelError {
public:
    using ETovarelError::ETovarelError;
};
class ESPIFOpenErrorSPI : public ETovarelError {
public:
    using ETovarelError::ETovarelError;
};
class ESPIDupCreateSPIs : public ETovarelError {
public:
    using ETovarelError::ETovarelError;
};
// Raised by a progress handler to stop a decoding silently.
class ESPIAbort : public ETovarelError {
public:
    ESPIAbort() : ETovarelError("Operation aborted") {}
};

class TSPI {
public:
    explicit TSPI(const std::string& fileName);
    virtual ~TSPI();
    TSPI(const TSPI&) = delete;
    TSPI& operator=(const TSPI&) = delete;

    // Loads the shared object, checks the required functions and reads the plug-in information.
    // Raises ESPIFOpenErrorSPI or ESPIInvalidAPI.
    void Open();

    const std::string& ModuleFileName() const { return FModuleFileName; }
    const std::string& Version() const { return FVersion; }
    const std::string& Name() const { return FName; }
    const std::vector<std::string>& Extensions() const { return FExtensions; }
    const std::vector<std::string>& Descriptions() const { return FDescriptions; }
    bool Import() const { return FImport; }

    // Calls; each raises ESPIInvalidAPI when the plug-in lacks the function.
    int GetPluginInfo(int index, char* buf, int bufLen) const;
    int IsSupported(const char* fileName, const void* header) const;
    int GetPictureInfo(const char* buf, intptr_t len, unsigned flag, TSpiPictureInfo* info) const;
    int GetPicture(const char* buf, intptr_t len, unsigned flag, void** info, void** bits,
                   TSpiProgressCallback progress, intptr_t user) const;
    int GetPreview(const char* buf, intptr_t len, unsigned flag, void** info, void** bits,
                   TSpiProgressCallback progress, intptr_t user) const;
    bool HasPreview() const { return FGetPreview != nullptr; }
    void FreePictureMemory(void* block) const;

protected:
    virtual void CheckRequired() const;
    virtual bool IsImportKind() const { return false; }
    void Require(const void* fn, const char* name) const;

    void* FHandle = nullptr;
    std::string FFileName;
    std::string FModuleFileName;
    std::string FVersion;
    std::string FName;
    std::vector<std::string> FExtensions;
    std::vector<std::string> FDescriptions;
    bool FImport = false;
    TSpiGetPluginInfo FGetPluginInfo = nullptr;
    TSpiConfigurationDlg FConfigurationDlg = nullptr;
    TSpiIsSupported FIsSupported = nullptr;
    TSpiGetPictureInfo FGetPictureInfo = nullptr;
    TSpiGetPicture FGetPicture = nullptr;
    TSpiGetPicture FGetPreview = nullptr;
    TSpiGetArchiveInfo FGetArchiveInfo = nullptr;
    TSpiGetFileInfo FGetFileInfo = nullptr;
    TSpiGetFile FGetFile = nullptr;
    TSpiFreePictureMemory FFreePictureMemory = nullptr;
};

class TLoaderSPI : public TSPI {
public:
    using TSPI::TSPI;

protected:
    void CheckRequired() const override;
};
class TXnSPI : public TLoaderSPI {
public:
    using TLoaderSPI::TLoaderSPI;

protected:
    void CheckRequired() const override;  // GetPluginInfo only
};
class TInSPI : public TLoaderSPI {
public:
    using TLoaderSPI::TLoaderSPI;

protected:
    void CheckRequired() const override;
    bool IsImportKind() const override { return true; }
};
class TAmSPI : public TLoaderSPI {
public:
    using TLoaderSPI::TLoaderSPI;

protected:
    void CheckRequired() const override;
    bool IsImportKind() const override { return true; }
};

// Loads a plug-in of the class its version text names; nil for a file that cannot be loaded or
// has no readable version. Raises ESPIInvalidAPI for a plug-in lacking a required function.
std::unique_ptr<TSPI> CreateSPI(const std::string& fileName);

enum TSPISearchOption {
    spsSusieDir,
    spsAppDir,
    spsCurrentDir,
    spsSystemDir,
    spsWindowsDir,
    spsPluginDir,
    spsUseAbsolutePath
};
using TSPISearchOptions = unsigned;  // bit (1 << option)
inline constexpr TSPISearchOptions SpsSet(TSPISearchOption o) { return 1u << o; }

class TSPIs;

// Before a file of the plug-in folder is tried; clearing accept skips it.
using TSPISearchingEvent = std::function<void(TSPIs& sender, const std::string& fileName, bool& accept)>;
// After a plug-in loaded; clearing accept drops it.
using TSPISearchEvent = std::function<void(TSPIs& sender, TSPI& plugin, bool& accept)>;
// Before an import plug-in's extension is registered; clearing registerIt leaves it out.
using TSPIPictureRegisterEvent = std::function<void(TSPIs& sender, TSPI& plugin, const std::string& ext,
                                                    const std::string& description, bool& registerIt)>;
// A loader the host may hand the set (sender, file name, width, height, bitmap); the decoding
// never calls it.
using TSPISImageLoader =
    std::function<void(TSPIs& sender, const std::string& fileName, int width, int height, TDibBitmap* bitmap)>;

class TSPIs {
public:
    TSPIs();  // raises ESPIDupCreateSPIs when a plug-in set exists
    ~TSPIs();
    TSPIs(const TSPIs&) = delete;
    TSPIs& operator=(const TSPIs&) = delete;

    // The process's plug-in set, or nil.
    static TSPIs* Current();

    TSPISearchOptions SearchOptions = SpsSet(spsSusieDir) | SpsSet(spsAppDir);
    std::string PluginDirectory;
    bool MacBinary = true;
    bool GraphicPreview = false;
    bool AutoSearch = true;
    int PreViewWidth = 240;
    int PreViewHeight = 240;
    // Registry the import plug-ins' extensions go to (the program's by default).
    TPictureFormats* Formats = nullptr;
    TSPISImageLoader ImageLoader;

    TSPISearchingEvent OnSearching;
    TSPISearchEvent OnSearch;
    TSPIPictureRegisterEvent OnPictureRegister;

    const std::string& PlugInAbsolutePath() const { return FPlugInAbsolutePath; }
    void SetPlugInAbsolutePath(const std::string& path);

    // Once the set is configured: searches "*.spi" when AutoSearch is set.
    void Loaded();
    void Search(const std::string& mask);
    void SearchFolder(const std::string& folder, const std::string& mask);
    void Add(std::unique_ptr<TSPI> plugin);
    void Insert(size_t index, std::unique_ptr<TSPI> plugin);
    void Delete(size_t index);
    void Clear();
    size_t Count() const { return FItems.size(); }
    TSPI& Items(size_t i) const { return *FItems[i]; }
    int IndexOf(const std::string& moduleFileName) const;
    // Import plug-ins for the file: those listing its extension first, then the others, in load order.
    std::vector<TSPI*> FindSPIs(const std::string& fileName) const;
    bool JpgRegistered() const { return FJpgRegistered; }
    // Files skipped by the last searches, each with the reason.
    const std::vector<std::string>& Skipped() const { return FSkipped; }

private:
    void RegisterExtensions(TSPI& plugin);
    // The plug-in's extensions leave the registries they went to.
    void UnregisterExtensions(const TSPI& plugin);

    std::string FPlugInAbsolutePath;
    std::vector<std::pair<const TSPI*, TPictureFormats*>> FRegistered;
    std::vector<std::unique_ptr<TSPI>> FItems;
    std::vector<std::string> FSkipped;
    bool FJpgRegistered = false;
};

enum TProgressStage { psStarting, psRunning, psEnding };
using TSPIProgressEvent = std::function<void(TProgressStage stage, int percent, const std::string& message)>;

// One decoding through the plug-ins: from a file (TInSPIAbleFromFile), or from memory with the
// name it came by (TInSPIAbleFromStream).
class TInSPIAbleData {
public:
    virtual ~TInSPIAbleData();
    TInSPIAbleData(const TInSPIAbleData&) = delete;
    TInSPIAbleData& operator=(const TInSPIAbleData&) = delete;

    TSPIProgressEvent OnProgress;
    // Runs the plug-ins; true when one delivered a picture.
    bool Load();
    // The picture as a new bitmap (8-bit and lower depths keep their palette); nil when none.
    std::unique_ptr<TDibBitmap> ToBitmap() const;
    const TSpiBitmapInfoHeader* Header() const { return static_cast<const TSpiBitmapInfoHeader*>(FInfo); }
    const TSpiPictureInfo& PictureInfo() const { return FPictureInfo; }
    bool PictureInfoValid() const { return FPictureInfoValid; }

protected:
    TInSPIAbleData(std::string fileName, const uint8_t* data, size_t size, bool fromMemory);

private:
    static int Progress(int done, int total, intptr_t user);
    void Release();
    void Report(TProgressStage stage, int percent, const std::string& message);

    std::string FFileName;
    // A stream's bytes, used in place.
    const uint8_t* FData = nullptr;
    size_t FSize = 0;
    bool FFromMemory;
    const TSPI* FOwner = nullptr;  // plug-in that allocated the blocks
    void* FInfo = nullptr;
    void* FBits = nullptr;
    TSpiPictureInfo FPictureInfo{};
    bool FPictureInfoValid = false;
    bool FAborted = false;
};

class TInSPIAbleFromFile : public TInSPIAbleData {
public:
    explicit TInSPIAbleFromFile(std::string fileName) : TInSPIAbleData(std::move(fileName), nullptr, 0, false) {}
};

// The bytes are read where they lie: they outlive the job.
class TInSPIAbleFromStream : public TInSPIAbleData {
public:
    TInSPIAbleFromStream(const uint8_t* data, size_t size, std::string fileName)
        : TInSPIAbleData(std::move(fileName), data, size, true) {}
};

// A picture decoded by the plug-ins.
class TSPIGraphic : public TGraphic {
public:
    TSPIProgressEvent OnProgress;
    int Width() const override { return FBitmap ? FBitmap->Width() : 0; }
    int Height() const override { return FBitmap ? FBitmap->Height() : 0; }
    void Draw(TDibBitmap& target, int x, int y) const override;
    // Raises EImageError "Susie Plugins could not decode" when no plug-in delivers a picture.
    void LoadFromMemory(const uint8_t* data, size_t size) override { LoadFromStreamWithName(data, size, ""); }
    void LoadFromStreamWithName(const uint8_t* data, size_t size, const std::string& fileName);
    void LoadFromFileByName(const std::string& fileName);
    // Writes a BMP file image.
    void SaveToMemory(std::vector<uint8_t>& out) const override;
    const TDibBitmap* Bitmap() const { return FBitmap.get(); }
    std::unique_ptr<TDibBitmap> TakeBitmap() { return std::move(FBitmap); }

private:
    void Run(TInSPIAbleData& job);
    std::unique_ptr<TDibBitmap> FBitmap;
};

using TSPILoadFromStreamWithNameEvent =
    std::function<void(const uint8_t* data, size_t size, const std::string& fileName)>;

// The graphic class registered for the plug-ins' extensions: a bitmap read by the plug-ins, or by
// the plain bitmap reader (first for ".bmp", else when the plug-ins fail).
class TSPIBitmap : public TDibBitmap {
public:
    TSPIProgressEvent OnProgress;
    // Loads a stream in place of LoadFromStreamWithName, when set.
    TSPILoadFromStreamWithNameEvent OnLoadFromStreamWithName;
    void LoadFromMemory(const uint8_t* data, size_t size) override {
        if (OnLoadFromStreamWithName) OnLoadFromStreamWithName(data, size, "");
        else LoadFromStreamWithName(data, size, "");
    }
    void LoadFromStreamWithName(const uint8_t* data, size_t size, const std::string& fileName);
    void LoadFromFileByName(const std::string& fileName);
};
