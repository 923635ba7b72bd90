/*
 * Decodes RAW pictures through two components, one for thumbnails and one for full pictures, each
 * behind its own lock so that a thumbnail need not wait for a full decode. ThumbLoader and
 * PictureLoader wrap the two load methods as callbacks. A load sets the cache folder and the
 * preview switch, decodes, and then lets Missing check whether a module was found; once one was
 * not, later loads return without decoding. The plug-in set is shared across the process.
 */
#include "app/TovRawDecoders.h"

#include <filesystem>

#include "base/core/Messages.h"
#include "base/core/Paths.h"

namespace {

std::unique_ptr<TMacRawDLL> MakeComponent(const std::shared_ptr<TRawModuleHandle>& module, bool carried) {
    if (carried) return std::make_unique<TMacRaw>(module);
    return std::make_unique<TMacRawDLL>(module);
}

// The values the main window's components are stored with.
void StoredValues(TMacRawDLL& raw, bool useExifThumb) {
    // Both components get the same values except UseExifThumb, which is on for thumbnails and off
    // for full pictures.
    raw.SetRawMyQuality(1);
    raw.EnableQuality = true;
    raw.RawHalfColor = false;
    raw.RawQuality = 0;
    raw.UseExifThumb = useExifThumb;
}

// The values the main window's plug-in set is stored with.
void StoredValues(TSPIs& set) {
    set.SearchOptions = SpsSet(spsUseAbsolutePath);
    set.PluginDirectory = "Plug-In";
    set.GraphicPreview = false;
    set.AutoSearch = false;
    set.PreViewWidth = set.PreViewHeight = 240;
}

}  // namespace

std::shared_ptr<TSPIs> SharedPlugInSet() {
    static std::mutex lock;
    static std::weak_ptr<TSPIs> current;
    // The lock covers the making as well, so two threads cannot each build a set. The weak pointer
    // does not keep the set alive: after the last holder lets go, the next call makes a new one.
    std::lock_guard<std::mutex> guard(lock);
    std::shared_ptr<TSPIs> set = current.lock();
    if (!set) {
        set = std::make_shared<TSPIs>();
        StoredValues(*set);
        set->Loaded();
        current = set;
    }
    return set;
}

std::string RawUnavailableText(const std::string& fileName) {
    // Only the last part of the path is shown: "/photos/a.raw" becomes "a.raw".
    const std::string name = std::filesystem::path(fileName).filename().string();
    if (UILanguage() == 0)
        return "RAW画像を読めません (" + name + "): このプログラムにはRAWデコーダ(LibRaw)がありません";
    return "Cannot read the RAW picture " + name + ": this build has no RAW decoder (LibRaw)";
}

TTovRawDecoders::TTovRawDecoders(const std::string& dataFolder, std::shared_ptr<TRawModuleHandle> module, bool carried)
    : SPIs1(SharedPlugInSet()), MacRaw1(MakeComponent(module, carried)), ThumbRaw(MakeComponent(module, carried)) {
    NeoSetupPlugIn1.SetDirType(nspUseAbsolute);
    NeoSetupPlugIn1.SetAbsolutePlugInDir(IncludeTrailingPathDelimiter(dataFolder) + "plugIn");
    // PlugInDir() is read only after the type and the folder are set. A data folder "/data" gives
    // "/data/plugIn", for the plug-in set and both components alike.
    SPIs1->SetPlugInAbsolutePath(NeoSetupPlugIn1.PlugInDir());
    for (TMacRawDLL* raw : {MacRaw1.get(), ThumbRaw.get()}) raw->SetRawPlugInFolder(NeoSetupPlugIn1.PlugInDir());
    StoredValues(*MacRaw1, false);
    StoredValues(*ThumbRaw, true);
    ThumbRaw->OnChangeSusiePreview = [this](TMacRawDLL& s, bool preview) { ThumbRawChangeSusiePreview(s, preview); };
    // A component that finds no module says so in the not-found flag, read after each call.
}

// The switch sits in the shared plug-in set and not in the component, so it reaches every holder
// of that set, whichever component is passed.
void TTovRawDecoders::ThumbRawChangeSusiePreview(TMacRawDLL&, bool preview) { SPIs1->GraphicPreview = preview; }

void TTovRawDecoders::SetCacheFolderFor(TMacRawDLL& component, const std::string& folder) {
    // The caller's folder wins, then the one from CacheFolderOf. When both are empty, the
    // component keeps the folder it had.
    const std::string cache = !folder.empty() ? folder : CacheFolderOf ? CacheFolderOf() : std::string();
    if (!cache.empty()) component.SetCacheFolder(cache);
}

void TTovRawDecoders::Missing(TMacRawDLL& component, const std::string& fileName) {
    if (!component.NotFound()) return;
    FUnavailable = true;
    // exchange lets a single thread see false, so two workers that miss together report once. The
    // first miss uses up the report even when no handler is set, so OnRawUnavailable must be in
    // place before the first load.
    if (!FReported.exchange(true) && OnRawUnavailable) OnRawUnavailable(fileName);
}

void TTovRawDecoders::MacThumbRawLoader(void*, const std::string& fileName, const std::string& folder, TPictInfo*& info,
                                        std::unique_ptr<TDibBitmap>& bitmap) {
    // The flag is never cleared, so this object does not try again for a module that turns up
    // later. info and bitmap stay as the caller passed them.
    if (FUnavailable) {
        Missing(*ThumbRaw, fileName);
        return;
    }
    std::lock_guard<std::mutex> lock(FThumbLock);
    SetCacheFolderFor(*ThumbRaw, folder);
    ThumbRawChangeSusiePreview(*ThumbRaw, true);
    bitmap = ThumbRaw->LoadRawBitmap(fileName, info, 0);
    ThumbRawChangeSusiePreview(*ThumbRaw, false);
    Missing(*ThumbRaw, fileName);
}

std::unique_ptr<TDibBitmap> TTovRawDecoders::LoadRawPicture(const std::string& fileName, uint8_t mode, TPictInfo* info,
                                                            const std::string& folder) {
    // A miss by either component sets the flag, so one met while loading a thumbnail ends full
    // decodes too.
    if (FUnavailable) {
        Missing(*MacRaw1, fileName);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(FPictLock);
    SetCacheFolderFor(*MacRaw1, folder);
    ThumbRawChangeSusiePreview(*MacRaw1, false);
    std::unique_ptr<TDibBitmap> bmp = MacRaw1->LoadRawBitmap(fileName, info, mode);
    Missing(*MacRaw1, fileName);
    return bmp;
}

TMRawLoader TTovRawDecoders::ThumbLoader() {
    // The loader holds a plain this, so the decoders must outlive it; the same goes for
    // PictureLoader.
    return [this](void* sender, const std::string& fileName, const std::string& folder, TPictInfo*& info,
                  std::unique_ptr<TDibBitmap>& bitmap) { MacThumbRawLoader(sender, fileName, folder, info, bitmap); };
}

TRawPictLoader TTovRawDecoders::PictureLoader() {
    return [this](const std::string& fileName, uint8_t mode, TPictInfo* info, const std::string& folder) {
        return LoadRawPicture(fileName, mode, info, folder);
    };
}

bool TTovRawDecoders::PictureDecoderIdle() {
    // Tries the lock and never waits. The lock is released on return, so the answer holds only for
    // that moment. A thread that already holds PictureDecoderLock() must not call this, as
    // std::mutex is not recursive.
    std::unique_lock<std::mutex> lock(FPictLock, std::try_to_lock);
    return lock.owns_lock() && !MacRaw1->Busy();
}
