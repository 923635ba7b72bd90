#pragma once
// The program's RAW decoding: the plug-in folder set-up, the image plug-in set and the two RAW
// components, MacRaw1 for full pictures (the editor, the viewer, the builder) and ThumbRaw for the
// lists' thumbnails.
// Each component decodes one picture at a time; the lists and the builder call from their
// workers, so every use of a component holds its lock.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "imaging/core/MacRaw.h"
#include "imaging/core/PlugInSetup.h"
#include "imaging/core/SpiPlugins.h"
#include "imaging/core/ScanRecords.h"
#include "pictureview/core/PictureFor.h"

class TTovRawDecoders {
public:
    // dataFolder: the program's data folder; the plug-in folder is its "plugIn". module: the loaded
    // module to share (nil: the process's); carried: components that write the carried module when
    // none loads (false stands for a build without one).
    explicit TTovRawDecoders(const std::string& dataFolder, std::shared_ptr<TRawModuleHandle> module = nullptr,
                             bool carried = true);

    TNeoSetupPlugIn NeoSetupPlugIn1;
    // The process's plug-in set: shared by the windows alive at once, destroyed (its picture kinds
    // unregistered, its plug-ins unloaded) with the last of them.
    std::shared_ptr<TSPIs> SPIs1;
    std::unique_ptr<TMacRawDLL> MacRaw1, ThumbRaw;

    // The folder list's cache folder (the lists' cache root), for the components' "raw_%d.jpg".
    std::function<std::string()> CacheFolderOf;
    // A RAW picture was met while no RAW module loads; called once, on the thread that met it.
    std::function<void(const std::string& fileName)> OnRawUnavailable;

    // The lists' RAW thumbnails: the embedded preview, else a half-size decode.
    void MacThumbRawLoader(void* sender, const std::string& fileName, const std::string& folder, TPictInfo*& info,
                           std::unique_ptr<TDibBitmap>& bitmap);
    void ThumbRawChangeSusiePreview(TMacRawDLL& sender, bool preview);
    // A full RAW picture (mode: 0 thumbnail first, 1 the cache file then a decode, 2 a decode),
    // the plug-in preview off.
    std::unique_ptr<TDibBitmap> LoadRawPicture(const std::string& fileName, uint8_t mode, TPictInfo* info,
                                               const std::string& folder);
    TMRawLoader ThumbLoader();
    TRawPictLoader PictureLoader();
    // Whether MacRaw1 can decode now (no decode of it running); a caller that finds it busy gets
    // no picture.
    bool PictureDecoderIdle();
    std::mutex& PictureDecoderLock() { return FPictLock; }
    bool Unavailable() const { return FUnavailable; }

private:
    void Missing(TMacRawDLL& component, const std::string& fileName);
    void SetCacheFolderFor(TMacRawDLL& component, const std::string& folder);
    std::mutex FThumbLock, FPictLock;
    std::atomic<bool> FUnavailable{false};
    std::atomic<bool> FReported{false};
};

// The process's plug-in set, made when no window holds one.
std::shared_ptr<TSPIs> SharedPlugInSet();

// The text that says RAW pictures cannot be read in this build, in the current language.
std::string RawUnavailableText(const std::string& fileName);
