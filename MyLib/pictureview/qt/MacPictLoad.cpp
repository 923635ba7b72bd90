// Loading a picture into the canvas: for a record, from a stream, from a
// plain file, and for the gallery build without touching the canvas.
#include "pictureview/qt/MacPict.h"

#include <algorithm>
#include <cmath>

#include "base/core/Dates.h"
#include "base/core/FileTimes.h"
#include "base/core/Geometry.h"
#include "base/core/Numbers.h"
#include "base/core/Orientation.h"
#include "base/core/TextUtils.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/PixelCompose.h"
#include "imaging/core/Resample.h"
#include "imaging/core/GifImage.h"
#include "imaging/core/Picture.h"
#include "pictinfo/core/ExifReader.h"
#include <filesystem>
#include "pictureview/core/FreeRotation.h"
#include "pictureview/core/AdjustText.h"
#include "base/core/IntParse.h"
#include "pictureview/core/ScanFill.h"

namespace {
// "12 KB yy/mm/dd hh:mm" into its two parts; no date without a shooting time.
void SplitSizeAndDate(const std::string& text, std::string& size, std::string& date) {
    // Cuts right after " KB" and skips one separator: "12 KB 24/05/01 10:20" finds " KB" at 2, so
    // end is 5, the size is "12 KB" and the date starts at 6. Text without " KB" goes whole into
    // size and leaves date empty.
    const size_t kb = text.find(" KB");
    const size_t end = kb == std::string::npos ? text.size() : kb + 3;
    size = text.substr(0, end);
    date = end < text.size() ? text.substr(end + 1) : std::string();
}

// Ownership passes through: the scan takes the bitmap for the crop, then gives up whatever bitmap
// it holds afterwards.
std::unique_ptr<TDibBitmap> CroppedByRecord(std::unique_ptr<TDibBitmap> bitmap, const TPictInfo* info) {
    TBmpScan scan;
    AttachScanOwned(scan, std::move(bitmap));
    CropScanByInfo(scan, info);
    return scan.ReleaseBitmap();
}
}  // namespace

// Shared start of both LoadPicture overloads. It puts the new record and file name in place before
// decoding, so a failed decode still leaves the canvas on the new record, without a picture.
int TMacPict::BeginLoad(const std::string& fileName, TPictInfo*& APInfo) {
    FAreas.AreaRatio = 0;
    // Held locally at first, because FInfo may still point into FOwnInfo; storing it at once would
    // destroy the old record before OnChangePInfo has seen it.
    std::unique_ptr<TPictInfo> own;
    if (!APInfo) {
        own = NewPictInfo();
        APInfo = own.get();
    }
    if (FInfo && OnChangePInfo) OnChangePInfo(this, FInfo, APInfo);
    ClearPicture(false);
    FAnimatedGif = false;
    FCacheDir.clear();
    if (own) FOwnInfo = std::move(own);
    FInfo = APInfo;
    FPictFileName = fileName;
    // FInfo goes by reference, so the handler can swap the record as well as fill in the folder.
    // Without a handler the folder stays empty.
    if (OnFeedMeCacheDir) OnFeedMeCacheDir(this, fileName, FInfo, FCacheDir);
    FPictBitmap.reset();
    return 0;
}

int TMacPict::LoadPicture(const std::string& fileName, int mode, TPictInfo*& APInfo) {
    // During a press the load is only queued: the caller gets 0 and a nil APInfo stays nil. The
    // record pointer is captured as it is, so the record must live until the queued call runs.
    // There is one slot, so a later request replaces this one.
    if (FInPressPump) {
        TPictInfo* info = APInfo;
        FDeferred = [this, fileName, mode, info]() mutable { LoadPicture(fileName, mode, info); };
        return 0;
    }
    BeginLoad(fileName, APInfo);
    const uint8_t kind = GetPictKindByName(fileName);
    const bool raw = kind == pkRaw;
    std::unique_ptr<TDibBitmap> loaded;
    if (raw) {
        int W = 0, H = 0;
        loaded = LoadRawFor(fileName, FInfo, "", RawLoader, W, H);
    } else if (kind >= pkMovieFirst && kind <= pkMovieLast) {
        // Without a VideoLoader nothing is decoded, and FinishLoad then shows an empty view and
        // returns 0.
        if (VideoLoader) VideoLoader(this, fileName, loaded, FInfo, 0);
    } else {
        try {
            int W = 0, H = 0;
            // The decoder reports frames through this shared counter; zeroing it keeps the count
            // of an earlier GIF from marking this picture as animated.
            LastGifFrameCount = 0;
            // A decoder that throws leaves loaded null, which FinishLoad handles like any other
            // failed load.
            loaded = LoadPictureFitted(fileName, W, H);
            FAnimatedGif = LastGifFrameCount > 1;
        } catch (...) {}
    }
    return FinishLoad(std::move(loaded), raw, fileName, mode);
}

int TMacPict::LoadPicture(const uint8_t* data, size_t size, const std::string& fileName, int mode, TPictInfo*& APInfo) {
    if (FInPressPump) {
        TPictInfo* info = APInfo;
        // The bytes are copied because the caller's buffer may be gone when the queued load runs.
        std::vector<uint8_t> bytes(data, data + size);
        FDeferred = [this, bytes, fileName, mode, info]() mutable {
            LoadPicture(bytes.data(), bytes.size(), fileName, mode, info);
        };
        return 0;
    }
    BeginLoad(fileName, APInfo);
    std::unique_ptr<TDibBitmap> loaded;
    const std::string ext = LowerExt(fileName);
    // GIFs are decoded here rather than by extension because the frame count is needed for
    // FAnimatedGif.
    if (ext == ".gif") {
        try {
            TGifImage gif;
            gif.LoadFromMemory(data, size);
            FAnimatedGif = gif.FrameCount() > 1;
            loaded = GraphicToBitmap24(&gif);
        } catch (...) {}
    } else loaded = LoadStreamBitmapByExt(data, size, ext);
    return FinishLoad(std::move(loaded), false, fileName, mode);
}

int TMacPict::FinishLoad(std::unique_ptr<TDibBitmap> loaded, bool raw, const std::string& fileName, int mode) {
    // A second read would put the file's comment, edit mark and thumbnail over the record's.
    if (!raw) ReadExifOnce(fileName, *FInfo);
    // The record has already received its EXIF data here, even though no picture could be decoded.
    if (!loaded) {
        ComposeView();
        Invalidate();
        return 0;
    }
    if (!raw) {
        // The size as stored, before the turn.
        if (StorePixelSize(*FInfo, loaded->Width(), loaded->Height())) FInfo->Edited = 1;
        bool swapped = false;
        OrientBitmapByInfo(loaded, FInfo, swapped);
    }
    // From here FOrgScan owns the pixels and loaded is empty, so size and orientation had to be
    // dealt with above.
    AttachScanOwned(FOrgScan, std::move(loaded));
    FZoom = TZoomState{};
    // Without a shooting time the file's own dates stand in. A record made from a path alone has no
    // size yet either, and a RAW picture's module gives its date but not its size.
    if (FInfo->ShotDate == 0 || FInfo->FileSize <= 0) {
        uint32_t created = 0, written = 0;
        int64_t size = 0;
        if (GetFileDatesAndSize(fileName, created, written, size)) {
            // FileDate changes only together with a missing ShotDate; a record that lacks just its
            // size keeps both dates.
            if (FInfo->ShotDate == 0) {
                FInfo->ShotDate = created;
                FInfo->FileDate = written;
            }
            // Clamped to the 32-bit field: a file of 3,000,000,000 bytes is stored as
            // 2,147,483,647.
            if (FInfo->FileSize <= 0) FInfo->FileSize = static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
        }
    }
    SplitSizeAndDate(FormatPictSizeAndDate(*FInfo), SizeText, DateText);
    // Set only around this call, so that a later ApplyTone computes the tone instead of taking it
    // from the cache.
    FLoading = true;
    ApplyTone();
    FLoading = false;
    FPictFileName = fileName;
    return ShowLoaded(mode);
}

// Takes the edits from the record, builds the shown picture through ShowStage, then fits selection
// and areas to its size. Returns 0 without a loaded picture, a record or a resulting PictBitmap.
int TMacPict::ShowLoaded(int mode) {
    if (!FOrgScan.Bitmap || !FInfo) return 0;
    // Runs before the record is read, so changes the handler makes to crop, areas or angle take
    // effect in this load.
    if (OnBeforeLoad) OnBeforeLoad(this, FInfo);
    // The selection and areas come from the record.
    SelRefWidth = FInfo->EditWidth;
    SelRefHeight = FInfo->EditHeight;
    SelRect = Rect(FInfo->CropRect.Left, FInfo->CropRect.Top, FInfo->CropRect.Right, FInfo->CropRect.Bottom);
    SelRatio = 0;
    HasSelection = RectIsNonEmpty(SelRect);
    ReadAreaText(FInfo->EditText, FAreas);
    Cropped = false;
    CropEnabled = (FInfo->EditFlags & 8) != 0;
    // The record's free angle turns the shown picture; the turned copy is kept.
    FreeScan(FRotScan);
    // The angle is stored in units of 1/10000: 25000 turns by 2.5. If no turned copy can be made,
    // FRotScan stays empty.
    if (FInfo->RotAngle != 0) {
        if (auto rotated = RotatedOrg(FInfo->RotAngle / 10000.0)) AttachScanOwned(FRotScan, std::move(rotated));
    }
    ShowStage(true, false);
    if (!FPictBitmap) return 0;
    // With no areas the ratio follows the picture, height over width: 3000 x 2000 gives about
    // 0.667. The width check prevents a division by zero.
    if (FAreas.Areas.empty() && FPictRect.Width() > 0)
        FAreas.AreaRatio = double(FPictRect.Height()) / FPictRect.Width();
    const int W = FPictRect.Width(), H = FPictRect.Height();
    RescaleAreas(FAreas, W, H);
    // The selection is measured in the record's edit size and must be brought to the shown size: a
    // left edge of 100 in a width of 1000 becomes 50 in a width of 500. Without a reference size
    // the numbers stay and count as shown pixels.
    if (!Cropped && RectIsNonEmpty(SelRect) && (SelRefWidth != W || SelRefHeight != H)) {
        if (SelRefWidth > 0 && SelRefHeight > 0)
            SelRect = MapRect(SelRect, Rect(0, 0, SelRefWidth, SelRefHeight), FPictRect);
        SelRefWidth = W;
        SelRefHeight = H;
    }
    if (mode == 1) {
        if (OnAfterLoad) OnAfterLoad(this, FInfo);
        return 1;
    }
    UpdateLayout();
    ComposeView();
    Invalidate();
    if ((mode == 0 || mode == 2) && OnPictShown) OnPictShown(this, FInfo, true);
    if (FAnimatedGif && OnLoadAnimeGIF) OnLoadAnimeGIF(this);
    // Comes last because the steps above still need the original. Once it is freed, ApplyTone and
    // ShowLoaded return early until another picture is loaded.
    if (LoadPictSize() == Lpt_ControlSize) FreeScan(FOrgScan);
    if (BlinkingApplies()) StartBlinking();
    return 1;
}

bool TMacPict::LoadFromFile(const std::string& fileName) {
    std::unique_ptr<TPictInfo> record = NewPictInfo();
    // The record shown keeps living until the load has replaced it.
    std::unique_ptr<TPictInfo> previous = std::move(FOwnInfo);
    FOwnInfo = std::move(record);
    // Clears the pointer to the record that dies on return, also on the early exits. BeginLoad
    // then raises no OnChangePInfo for it.
    if (FInfo && FInfo == previous.get()) FInfo = nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) return false;
    ReadPictExif(fileName, *FOwnInfo, true);
    // Refused before LoadPicture, so the bitmap on show is not cleared.
    if (FOwnInfo->Exif.Kind == pkJpegUnread) return false;
    TPictInfo* info = FOwnInfo.get();
    return LoadPicture(fileName, 0, info) == 1;
}

std::unique_ptr<TDibBitmap> TMacPict::LoadPictureFor(const std::string& fileName, TPictInfo* APInfo,
                                                     const std::string& cacheKey, int& width, int& height) {
    if (!MacTone || !APInfo || APInfo->ToneText.empty())
        return ::LoadPictureFor(fileName, APInfo, cacheKey, width, height, RawLoader);
    // The effect cache: "\" + folder + "," + hexadecimal id under the album base.
    const size_t comma = cacheKey.find(',');
    // With the base "/albums/", the key "\trip,1A" gives the folder "/albums/trip/" and the id 26.
    // A missing folder or an empty cache result falls through to computing the tone.
    if (!cacheKey.empty() && cacheKey[0] == '\\' && comma != std::string::npos && MacTone->EftCacheLoader) {
        std::string base;
        if (OnFeedAlbumBase) OnFeedAlbumBase(this, base);
        while (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
        const std::string folder = base + "/" + cacheKey.substr(1, comma - 1) + "/";
        std::error_code ec;
        if (!base.empty() && std::filesystem::is_directory(folder, ec)) {
            TBmpScan cached;
            TPictInfo* info = APInfo;
            MacTone->EftCacheLoader(MacTone, fileName, folder, info, HexToInt(cacheKey.substr(comma + 1)), cached);
            if (cached.Bitmap) {
                std::unique_ptr<TDibBitmap> result = CopyBitmapRectToNew(cached.Bitmap, cached.Bounds);
                FreeScan(cached);
                if (result) {
                    // Both paths report the size before the crop, so the returned bitmap can be
                    // smaller than width and height.
                    width = result->Width(), height = result->Height();
                    return CroppedByRecord(std::move(result), APInfo);
                }
            }
        }
    }
    // The tone works on the whole picture; the crop follows.
    TPictInfo uncut = *APInfo;
    // Bit 8 switches the crop on. It is cleared in the copy only; CroppedByRecord below still
    // finds it in APInfo.
    uncut.EditFlags &= ~8;
    std::unique_ptr<TDibBitmap> loaded = ::LoadPictureFor(fileName, &uncut, "", width, height, RawLoader);
    if (loaded && loaded->BitCount() != 24) loaded = GraphicToBitmap24(loaded.get());
    if (!loaded) return nullptr;
    // The destination starts as the picture, as the canvas's own picture does.
    std::unique_ptr<TDibBitmap> toned =
        CopyBitmapRectToNew(loaded.get(), Rect(0, 0, loaded->Width(), loaded->Height()));
    if (!toned) return nullptr;
    TBmpScan src, dst;
    // Both scans merely refer to the bitmaps, which loaded and toned go on owning.
    AttachScanGraphic(src, loaded.get());
    AttachScanGraphic(dst, toned.get());
    MacTone->ApplyEffectList(&src, &dst, false, false, APInfo->ToneText);
    return CroppedByRecord(std::move(toned), APInfo);
}

// FUndoScan keeps the untoned pixels as the source and FOrgScan receives the result. With a tone
// tool, OnEffectLoaded is raised even when the record has no tone text.
void TMacPict::ApplyTone() {
    if (!MacTone) {
        TMacEffect::ApplyTone();
        return;
    }
    if (!FOrgScan.Bitmap || !FInfo) return;
    if (FInfo->ToneText.empty()) {
        MacTone->ClearList();
    } else {
        MacTone->SetPBaseState(TPBaseState{});
        // Copied only when absent, so applying a tone again starts from the untoned pixels instead
        // of stacking on the last result.
        if (!FUndoScan.Bitmap) {
            if (auto copy = CopyBitmapRectToNew(FOrgScan.Bitmap, FOrgScan.Bounds))
                AttachScanOwned(FUndoScan, std::move(copy));
        }
        bool cached = false;
        if (FLoading && MacTone->EftCacheLoader) {
            TBmpScan cache;
            TPictInfo* info = FInfo;
            // On for this one call only; it must be off again before ApplyEffectList runs.
            MacTone->CacheOn = true;
            MacTone->EftCacheLoader(MacTone, FPictFileName, FCacheDir, info, -1, cache);
            MacTone->CacheOn = false;
            // A cached picture of another size is ignored and the tone computed. With equal sizes
            // the stretch is a plain pixel copy.
            if (cache.Bitmap && cache.Width == FOrgScan.Width && cache.Height == FOrgScan.Height) {
                StretchScanRectNearest(cache, FOrgScan, cache.Bounds, FOrgScan.Bounds);
                cached = true;
            }
            FreeScan(cache);
        }
        FToneTime = MacTone->ApplyEffectList(&FUndoScan, &FOrgScan, cached, true, FInfo->ToneText);
    }
    if (OnEffectLoaded) OnEffectLoaded(this);
}
