#include "pictureview/qt/MacPict.h"

#include <algorithm>
#include <cmath>

#include "base/core/DateTime.h"
#include "base/core/Dates.h"
#include "base/core/FileTimes.h"
#include "base/core/Geometry.h"
#include "base/core/Numbers.h"
#include "base/core/Orientation.h"
#include "base/core/TextUtils.h"
#include "controls/core/ShadowPainters.h"
#include "controls/qt/FormControls.h"
#include "picturelist/qt/DragPanel.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/PixelCompose.h"
#include "imaging/core/Resample.h"
#include "imaging/core/RubberBand.h"
#include "imaging/core/SkinSlice.h"
#include "imaging/core/GifImage.h"
#include "imaging/core/Picture.h"
#include "pictinfo/core/ExifReader.h"
#include <filesystem>
#include "imaging/qt/ScanCanvas.h"
#include "pictureview/core/FreeRotation.h"
#include "pictureview/core/AdjustText.h"
#include "base/core/IntParse.h"
#include "pictureview/core/ScanFill.h"
#include "platform/vcl/DibImage.h"
#include "platform/vcl/Forms.h"

namespace {
constexpr int kTintLevel = 180;
// The picture's drop shadow.
constexpr int kShadowDepth = 11, kShadowLighten = 10;
constexpr int kSnapshotQuality = 80;
constexpr int kBadgeSize = 120;
constexpr TCursor kCursorHand = 1, kCursorGrip = 2;

void Outline(TBmpScan& view, const TRect& r, TColor color) {
    if (!RectIsNonEmpty(r)) return;
    const uint8_t px[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    auto put = [&](int x, int y) {
        if (x < view.Bounds.Left || y < view.Bounds.Top || x >= view.Bounds.Right || y >= view.Bounds.Bottom) return;
        std::copy(px, px + 3, view.Pixel24(x, y));
    };
    for (int x = r.Left; x < r.Right; ++x) put(x, r.Top), put(x, r.Bottom - 1);
    for (int y = r.Top; y < r.Bottom; ++y) put(r.Left, y), put(r.Right - 1, y);
}

// "12 KB yy/mm/dd hh:mm" into its two parts; no date without a shooting time.
void SplitSizeAndDate(const std::string& text, std::string& size, std::string& date) {
    const size_t kb = text.find(" KB");
    const size_t end = kb == std::string::npos ? text.size() : kb + 3;
    size = text.substr(0, end);
    date = end < text.size() ? text.substr(end + 1) : std::string();
}

// Every other pixel of the line from a to b, clipped to clip.
void DottedLine(TBmpScan& view, TPoint a, TPoint b, const TRect& clip, TColor color) {
    const uint8_t px[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    const int dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
    const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int err = dx + dy, n = 0;
    for (TPoint p = a;; ++n) {
        if (n % 2 == 0 && p.X >= clip.Left && p.X < clip.Right && p.Y >= clip.Top && p.Y < clip.Bottom &&
            p.X >= view.Bounds.Left && p.X < view.Bounds.Right && p.Y >= view.Bounds.Top && p.Y < view.Bounds.Bottom)
            std::copy(px, px + 3, view.Pixel24(p.X, p.Y));
        if (p.X == b.X && p.Y == b.Y) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, p.X += sx;
        if (e2 <= dx) err += dx, p.Y += sy;
    }
}

std::unique_ptr<TDibBitmap> CroppedByRecord(std::unique_ptr<TDibBitmap> bitmap, const TPictInfo* info) {
    TBmpScan scan;
    AttachScanOwned(scan, std::move(bitmap));
    CropScanByInfo(scan, info);
    return scan.ReleaseBitmap();
}

void Highlight(TBmpScan& view, const TRect& r, const TRect& clip, TColor color) {
    TRect c;
    if (!IntersectRects(r, clip, c) || !RectIsNonEmpty(c)) return;
    TintScanRect(view, c, color, kTintLevel);
    Outline(view, c, color);
}

// The view's part r 1:1 into the window of a shared view, as far as both reach.
void CopyIntoWindow(TDibBitmap& view, const TRect& r, TDibBitmap& shared, const TRect& window) {
    const int w = std::min(r.Width(), window.Width()), h = std::min(r.Height(), window.Height());
    if (w <= 0 || h <= 0) return;
    TBmpScan from, to;
    AttachScanGraphic(from, &view);
    AttachScanGraphic(to, &shared);
    StretchScanRectNearest(from, to, RectFromSize(r.Left, r.Top, w, h), RectFromSize(window.Left, window.Top, w, h));
}

}  // namespace

TMacPict::TMacPict(TComponent* owner) : TMacEffect(owner) {
    SetPictureAlign(TAlignPicture{mgpScale});
    ProcessPending = [] {
        if (Application) Application->ProcessMessages();
    };
    UpdateLayout();
}

TMacPict::~TMacPict() { ClearPicture(true); }

void TMacPict::SetPictMargin(const TFlameSpace& m) {
    FPictMargin = m;
    ResizeHandling();
}

void TMacPict::SetMouseMode(int v) {
    if (v == mmLines)
        FLines.InitLines(1, 5, 1);
    else
        FLines.FreeLines();
    if (v == mmAreas) {
        if (!FInfo || FInfo->EditText.empty()) FAreas = TAreaList{};
        FEditIndex = -1;
    }
    TMacEffect::SetMouseMode(v);
}

void TMacPict::ClearPicture(bool freePict) {
    if (FInPressPump) {
        FDeferred = [this, freePict] { ClearPicture(freePict); };
        return;
    }
    FreeModeBuffers();
    FLines.ClearLines();
    if (freePict) FPictBitmap.reset();
    FreeScan(FOrgScan);
    FreeScan(FUndoScan);
    FreeScan(FRotScan);
    DetachScan(Scans.EffectScan);
    FEffectBitmap.reset();
    FLastEffect = 0;
    FAreas = TAreaList{};
    FInfo = nullptr;
    FBanding = FMoving = false;
    HasSelection = false;
    Cropped = false;
}

int TMacPict::BeginLoad(const std::string& fileName, TPictInfo*& APInfo) {
    FAreas.AreaRatio = 0;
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
    if (OnFeedMeCacheDir) OnFeedMeCacheDir(this, fileName, FInfo, FCacheDir);
    FPictBitmap.reset();
    return 0;
}

int TMacPict::LoadPicture(const std::string& fileName, int mode, TPictInfo*& APInfo) {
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
        if (VideoLoader) VideoLoader(this, fileName, loaded, FInfo, 0);
    } else {
        try {
            int W = 0, H = 0;
            LastGifFrameCount = 0;
            loaded = LoadPictureFitted(fileName, W, H);
            FAnimatedGif = LastGifFrameCount > 1;
        } catch (...) {
        }
    }
    return FinishLoad(std::move(loaded), raw, fileName, mode);
}

int TMacPict::LoadPicture(const uint8_t* data, size_t size, const std::string& fileName, int mode,
                          TPictInfo*& APInfo) {
    if (FInPressPump) {
        TPictInfo* info = APInfo;
        std::vector<uint8_t> bytes(data, data + size);
        FDeferred = [this, bytes, fileName, mode, info]() mutable {
            LoadPicture(bytes.data(), bytes.size(), fileName, mode, info);
        };
        return 0;
    }
    BeginLoad(fileName, APInfo);
    std::unique_ptr<TDibBitmap> loaded;
    const std::string ext = LowerExt(fileName);
    if (ext == ".gif") {
        try {
            TGifImage gif;
            gif.LoadFromMemory(data, size);
            FAnimatedGif = gif.FrameCount() > 1;
            loaded = GraphicToBitmap24(&gif);
        } catch (...) {
        }
    } else
        loaded = LoadStreamBitmapByExt(data, size, ext);
    return FinishLoad(std::move(loaded), false, fileName, mode);
}

int TMacPict::FinishLoad(std::unique_ptr<TDibBitmap> loaded, bool raw, const std::string& fileName, int mode) {
    // A second read would put the file's comment, edit mark and thumbnail over the record's.
    if (!raw) ReadExifOnce(fileName, *FInfo);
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
    AttachScanOwned(FOrgScan, std::move(loaded));
    FZoom = TZoomState{};
    // Without a shooting time the file's own dates stand in. A record made from a path alone has no
    // size yet either, and a RAW picture's module gives its date but not its size.
    if (FInfo->ShotDate == 0 || FInfo->FileSize <= 0) {
        uint32_t created = 0, written = 0;
        int64_t size = 0;
        if (GetFileDatesAndSize(fileName, created, written, size)) {
            if (FInfo->ShotDate == 0) {
                FInfo->ShotDate = created;
                FInfo->FileDate = written;
            }
            if (FInfo->FileSize <= 0) FInfo->FileSize = static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
        }
    }
    SplitSizeAndDate(FormatPictSizeAndDate(*FInfo), SizeText, DateText);
    FLoading = true;
    ApplyTone();
    FLoading = false;
    FPictFileName = fileName;
    return ShowLoaded(mode);
}

int TMacPict::ShowLoaded(int mode) {
    if (!FOrgScan.Bitmap || !FInfo) return 0;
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
    if (FInfo->RotAngle != 0) {
        if (auto rotated = RotatedOrg(FInfo->RotAngle / 10000.0)) AttachScanOwned(FRotScan, std::move(rotated));
    }
    ShowStage(true, false);
    if (!FPictBitmap) return 0;
    if (FAreas.Areas.empty() && FPictRect.Width() > 0)
        FAreas.AreaRatio = double(FPictRect.Height()) / FPictRect.Width();
    const int W = FPictRect.Width(), H = FPictRect.Height();
    RescaleAreas(FAreas, W, H);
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
    if (LoadPictSize() == Lpt_ControlSize) FreeScan(FOrgScan);
    if (BlinkingApplies()) StartBlinking();
    return 1;
}

bool TMacPict::LoadFromFile(const std::string& fileName) {
    std::unique_ptr<TPictInfo> record = NewPictInfo();
    // The record shown keeps living until the load has replaced it.
    std::unique_ptr<TPictInfo> previous = std::move(FOwnInfo);
    FOwnInfo = std::move(record);
    if (FInfo && FInfo == previous.get()) FInfo = nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) return false;
    ReadPictExif(fileName, *FOwnInfo, true);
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
                    width = result->Width(), height = result->Height();
                    return CroppedByRecord(std::move(result), APInfo);
                }
            }
        }
    }
    // The tone works on the whole picture; the crop follows.
    TPictInfo uncut = *APInfo;
    uncut.EditFlags &= ~8;
    std::unique_ptr<TDibBitmap> loaded = ::LoadPictureFor(fileName, &uncut, "", width, height, RawLoader);
    if (loaded && loaded->BitCount() != 24) loaded = GraphicToBitmap24(loaded.get());
    if (!loaded) return nullptr;
    // The destination starts as the picture, as the canvas's own picture does.
    std::unique_ptr<TDibBitmap> toned = CopyBitmapRectToNew(loaded.get(), Rect(0, 0, loaded->Width(), loaded->Height()));
    if (!toned) return nullptr;
    TBmpScan src, dst;
    AttachScanGraphic(src, loaded.get());
    AttachScanGraphic(dst, toned.get());
    MacTone->ApplyEffectList(&src, &dst, false, false, APInfo->ToneText);
    return CroppedByRecord(std::move(toned), APInfo);
}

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
        if (!FUndoScan.Bitmap) {
            if (auto copy = CopyBitmapRectToNew(FOrgScan.Bitmap, FOrgScan.Bounds))
                AttachScanOwned(FUndoScan, std::move(copy));
        }
        bool cached = false;
        if (FLoading && MacTone->EftCacheLoader) {
            TBmpScan cache;
            TPictInfo* info = FInfo;
            MacTone->CacheOn = true;
            MacTone->EftCacheLoader(MacTone, FPictFileName, FCacheDir, info, -1, cache);
            MacTone->CacheOn = false;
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

void TMacPict::AssignPicture(const TPicture* picture) {
    TMacEffect::AssignPicture(picture);
    UpdateLayout();
    RecomposeView();
}

void TMacPict::ShareViewBitmap(TDibBitmap* bitmap, const TRect& rect, int tag) {
    TMacEffect::ShareViewBitmap(bitmap, rect, tag);
    if (!bitmap) return;
    ShareBackgroundWithChildren(this, &FSharedView, Point(FViewWindow.Left - Left(), FViewWindow.Top - Top()));
    ComposeView();
    Invalidate();
}

void TMacPict::RefreshPicture() {
    if (!FOrgScan.Bitmap || !FInfo) return;
    CropEnabled = (FInfo->EditFlags & 8) != 0;
    Cropped = false;
    ShowStage(true, false);
    UpdateLayout();
    ComposeView();
    Invalidate();
}

void TMacPict::RecomposeView() {
    if (FOver.PanelMode) return;
    ComposeView();
    Invalidate();
}

void TMacPict::ResizeHandling() {
    if (ProtectRedraw) return;
    UpdateLayout();
    ComposeView();
    TMacGraphic::ResizeHandling();
}

void TMacPict::RenderView() {
    ComposeView();
    if (FPictBitmap && FViewBitmap && OnCopyBaseBmp) OnCopyBaseBmp(this, true);
}

void TMacPict::SetPictShadowOn(bool on) {
    if (on == FPictShadowOn) return;
    FPictShadowOn = on;
    RebuildAndRecompose();
}

void TMacPict::SetImposeDate(bool v) {
    if (v == FImposeDate) return;
    FImposeDate = v;
    RebuildAndRecompose();
}

void TMacPict::SetInnerShadowOn(bool v) {
    if (v == FInnerShadowOn) return;
    FInnerShadowOn = v;
    RebuildAndRecompose();
}

void TMacPict::SetInnerShadowColor(TColor v) {
    if (v == FInnerShadowColor) return;
    FInnerShadowColor = v;
    RebuildAndRecompose();
}

void TMacPict::RebuildAndRecompose() {
    RebuildPicture();
    if (FPictBitmap) RecomposeView();
}

void TMacPict::RebuildPicture() {
    if (!FOrgScan.Bitmap || !FInfo) return;
    TMacEffect::RebuildPicture();
    UpdateLayout();
}

void TMacPict::SetNoConnectLine(bool on) {
    FNoConnectLine = on;
    ComposeView();
    Invalidate();
}

void TMacPict::SetBuiltInPathStr(const std::string& text) {
    FBuiltInPathStr = text;
    if (text.empty() || std::count(text.begin(), text.end(), '|') < 2) return;
    ReadAreaText(text, FAreas);
}

bool TMacPict::SaveShownPicture(const std::string& fileName) {
    return FPictBitmap && SaveBitmapByExt(FPictBitmap.get(), fileName, 80, false, clBlack);
}

void TMacPict::Redisplay() {
    UpdateLayout();
    ComposeView();
    Invalidate();
}

// The effect source has the size of the picture's place in the view.
TPoint TMacPict::EffectSize() const { return Point(FPictDest.Width(), FPictDest.Height()); }

void TMacPict::DrawPictInto(TBmpScan& scan) {
    TBmpScan pict;
    AttachScanGraphic(pict, FPictBitmap.get());
    if (FPictRect.Width() == scan.Width && FPictRect.Height() == scan.Height)
        StretchScanRectNearest(pict, scan, FPictRect, scan.Bounds);
    else
        StretchScanRectBilinear(pict, scan, FPictRect, scan.Bounds);
}

void TMacPict::SetViewSize(int w, int h) {
    FViewRect = Rect(0, 0, std::max(0, w - Left() - FromBotX), std::max(0, h - Top() - FromBotY));
    UpdateViewArea();
}

void TMacPict::ResizeView(int w, int h) {
    SetViewSize(w, h);
    ComposeView();
}

void TMacPict::UpdateLayout() {
    FViewRect = Rect(0, 0, std::max(0, Width() - FromBotX), std::max(0, Height() - FromBotY));
    UpdateViewArea();
}

void TMacPict::UpdateViewArea() {
    const TRect& m = FBackdropMargins;
    FPictArea = Rect(FViewRect.Left + m.Left, FViewRect.Top + m.Top, std::max(FViewRect.Left + m.Left, FViewRect.Right - m.Right),
                     std::max(FViewRect.Top + m.Top, FViewRect.Bottom - m.Bottom));
    if (FOver.FlameOnlyMode != 0 || (FPictBitmap && PaperState())) {
        LayoutOnPaperState();
        return;
    }
    if (!FPictBitmap) {
        FPictDest = Rect(FViewRect.Left, FViewRect.Top, FViewRect.Left, FViewRect.Top);
        return;
    }
    LayoutPicture(FPictRect.Width(), FPictRect.Height());
}

void TMacPict::LayoutPicture(int w, int h) {
    if (w < 1 || h < 1 || FOver.FlameOnlyMode != 0 || PaperState())
        LayoutOnPaperState();
    else if (FMouseMode == mmZoom)
        ZoomLayout(FZoom, w, h, FPictArea, FPictMargin), FPictDest = FZoom.PictDest;
    else
        FPictDest = LayoutPictureIn(w, h, FPictArea, FPictMargin);
}

void TMacPict::SetBackdrop(TBmpScan* scan, int left, int top, int right, int bottom) {
    FBackdropMargins = Rect(left, top, right, bottom);
    FBackdropScan = scan && scan->Bitmap ? scan : nullptr;
    UpdateLayout();
}

void TMacPict::SetBackdropRect(TBmpScan* scan, const TRect& margins) {
    SetBackdrop(scan, margins.Left, margins.Top, margins.Right, margins.Bottom);
}

void TMacPict::ComposeView() {
    if (FOver.PanelMode) return;
    if (FViewRect.Width() <= 0 || FViewRect.Height() <= 0) {
        FViewBitmap.reset();
        return;
    }
    if (!FViewBitmap || FViewBitmap->Width() != FViewRect.Width() || FViewBitmap->Height() != FViewRect.Height())
        FViewBitmap = NewBitmapOfDepth(FViewRect.Width(), FViewRect.Height(), 24);
    if (!FViewBitmap) return;
    TBmpScan view;
    AttachScanGraphic(view, FViewBitmap.get());
    ComposeLayers(view, 0);
    if (FSharedView) CopyIntoWindow(*FViewBitmap, FViewRect, *FSharedView, FViewWindow);
    Scans.AttachScreen(FViewBitmap.get());
    SetScanArea(Scans.ScreenScan, FPictDest.Left, FPictDest.Top, FPictDest.Width(), FPictDest.Height());
}

void TMacPict::ComposeLayers(TBmpScan& view, int part) {
    if (!view.Bitmap) return;
    const bool all = part == 0;
    if (all || part == 2) {
        if (FBackdropScan && FBackdropScan->Bitmap) {
            DrawScanNineSlice(*FBackdropScan, view, FViewRect, !BaseColorEnabled, FBackdropMargins);
            if (BaseColorEnabled) FillScanColor(view, FPictArea, BaseColor);
        } else
            FillScanColor(view, view.Bounds, BaseColor);
        Scans.AreaFitted = false;
        if (PaperState()) DrawPaperGuides(view);
    }
    if ((all || part == 3) && FOver.FlameOnlyMode == 0) DrawPictArea(view);
    if (all || part == 2) {
        if (FPictBitmap && RectIsNonEmpty(FPictDest)) DrawPictShadow(view);
        // The soft frame just inside the picture area; a view showing what prints has none.
        if (!PaperState() && !PrintSkined())
            if (TMacFrameShadow* frame = TShadowToolkit::Frame()) frame->Draw(&view, FPictArea, 0, clBlack);
    }
    if (all) DrawViewOverlays(view);
}

void TMacPict::DrawPictArea(TBmpScan& view) {
    if (!view.Bitmap || view.Width == 0 || FOver.PanelMode || !FPictBitmap || !RectIsNonEmpty(FPictDest)) return;
    TBmpScan pict;
    AttachScanGraphic(pict, SkinnedPicture());
    if (!PaperState()) {
        const TRect source = FMouseMode == mmZoom ? FZoom.ZoomSource : FPictRect;
        if (source.Width() == FPictDest.Width() && source.Height() == FPictDest.Height())
            StretchScanRectNearest(pict, view, source, FPictDest);
        else if (EnableSmoothResize)
            StretchScanRectBilinear(pict, view, source, FPictDest);
        else
            StretchScanRectNearest(pict, view, source, FPictDest);
    }
    DrawOverlays(view);
    if (FPaper.MinWindowMode == 0) {
        TBmpScan drawn;
        AttachScanGraphic(drawn, view.Bitmap);
        SetScanArea(drawn, FPictDest.Left, FPictDest.Top, FPictDest.Width(), FPictDest.Height());
        if (OnBmpDrawn) OnBmpDrawn(this, drawn);
    }
    if (FPictRect.Width() > 0) FViewScale = double(FPictDest.Width()) / FPictRect.Width();
}

void TMacPict::RepaintView() {
    if (FOver.PanelMode) return;
    RenderView();
    Invalidate();
}

void TMacPict::DrawPictShadow(TBmpScan& view) {
    if (!FPictShadowOn || !FInfo || FOver.FlameOnlyMode == 3 || FOver.FlameOnlyMode == 4) return;
    TMacRectShadow shadow(kShadowDepth, kShadowLighten);
    shadow.SetTarget(&view);
    shadow.DrawClipped(FPictDest, FPictArea, 0);
}

TRect TMacPict::PictToControl(const TRect& r) const { return MapRect(r, FPictRect, FPictDest); }
TRect TMacPict::ControlToPict(const TRect& r) const { return MapRect(r, FPictDest, FPictRect); }

TRect TMacPict::SelOnControl() const {
    if (SelRefWidth <= 0 || SelRefHeight <= 0) return TRect{};
    return PictToControl(MapRect(SelRect, Rect(0, 0, SelRefWidth, SelRefHeight), FPictRect));
}

void TMacPict::DrawOverlays(TBmpScan& view) {
    if (FPlay.Playing) return;
    if (FMouseMode == mmCrop && HasSelection && !FBanding) Highlight(view, SelOnControl(), FPictDest, clGreen);
    if (FMouseMode == mmAreas && !Cropped) {
        TColor last = clYellow;
        for (size_t i = 0; i < FAreas.Areas.size(); ++i) {
            const TMarkedArea& a = FAreas.Areas[i];
            const TRect place = PictToControl(a.Rect());
            if (i > 0 && !FNoConnectLine)
                DottedLine(view, RectCenter(PictToControl(FAreas.Areas[i - 1].Rect())), RectCenter(place), FPictDest,
                           last);
            if (FBanding && static_cast<int>(i) == FEditIndex) continue;
            last = a.State == 2 ? clRed : a.State == 1 ? clGreen : clYellow;
            Highlight(view, place, FPictDest, last);
        }
    }
}

void TMacPict::PaintAt(TCanvas& canvas, int dx, int dy) {
    if (!FViewBitmap || !FPictBitmap) {
        TMacGraphic::PaintAt(canvas, dx, dy);
        return;
    }
    TDibImage img(*PaintedView());
    canvas.DrawImage(ShiftedRect(FViewRect, dx, dy), img.Image(), FViewRect);
    PaintLinesOn(canvas, dx, dy);
    if (!FBanding && !FMoving) return;
    const TColor colour = BandColor();
    TBmpScan view;
    AttachScanGraphic(view, FViewBitmap.get());
    if (FMoving) {
        DrawHighlightRectWithFrame(view, canvas, FSelScreen, dx, dy, colour, kTintLevel);
        return;
    }
    // The band over the view, limited to the picture: tinted inside, outlined.
    TRect limit;
    if (!IntersectRects(view.Bounds, FPictDest, limit)) return;
    view.Bounds = limit;
    TRubberBand band;
    StartRubberBand(band, FBandAnchor.X, FBandAnchor.Y, 0, 0, 0, 0);
    band.CanvasX = dx;
    band.CanvasY = dy;
    PaintRubberBand(view, canvas, band, true, FBandEnd.X, FBandEnd.Y, 0, 0, colour, kTintLevel);
}

void TMacPict::SetZoomMode(bool on, bool atMouse, double ratio) {
    if (!FPictBitmap) return;
    PauseBlinking(true);
    if (FMouseMode != mmZoom && on) {
        FMouseMode = mmZoom;
        FZoom.MagRatio = std::min(MaxMagRatio, ratio);
        if (atMouse) {
            TPoint p = MapPoint(FLastMouse, FPictDest, FPictRect);
            FZoom.ZoomCenter = p;
        } else
            FZoom.ZoomCenter = Point(FPictRect.Width() / 2, FPictRect.Height() / 2);
    } else {
        SetCursor(crDefault);
        FMouseMode = mmPlain;
    }
    UpdateLayout();
    ComposeView();
    Invalidate();
    PauseBlinking(false);
}

void TMacPict::SetSelectionRatio(double ratio) {
    if (ApplySelectionRatio(SelRect, ratio)) {
        SelRatio = ratio;
        RecomposeView();
    }
}

bool TMacPict::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    if (FMouseMode != mmZoom || !FPictBitmap) return TMacEffect::DoMouseWheel(shift, wheelDelta, mousePos);
    FZoom.MagRatio = std::min(MaxMagRatio, FZoom.MagRatio + (wheelDelta > 0 ? kWheelZoomStep : -kWheelZoomStep));
    UpdateLayout();
    ComposeView();
    Invalidate();
    return true;
}

TPoint TMacPict::ClampToPicture(TPoint p) const { return ConstrainBandPoint(p, p, FPictDest, 0); }

void TMacPict::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    FDropSource.reset();
    FLastMouse = Point(x, y);
    FDragState = 0;
    if (!FPictBitmap) return;
    PauseBlinking(true);
    if (FMouseMode == mmZoom) {
        if (button == mbLeft && PointInRectInclusive(x, y, FPictDest)) {
            if (OnStartMovePict) OnStartMovePict(this);
            UpdateLayout();
            FPanning = true;
        }
        return;
    }
    if (FMouseMode == mmLines) {
        if (button == mbLeft) PressLine(x, y);
        return;
    }
    if (FMouseMode == mmPlain || button != mbLeft || Cropped) return;
    PressCropOrAreas(shift, x, y);
}

void TMacPict::PressCropOrAreas(TShiftState shift, int x, int y) {
    FEditIndex = -1;
    FResizing = FMoving = false;
    if (FMouseMode == mmCrop) {
        BandRatio = SelRatio;
        if (HasSelection) {
            FSelScreen = SelOnControl();
            if (HitSelection(FSelScreen, x, y) == TSelectionHit::Outside) {
                // Show the view without the selection at once; a close or a load
                // meanwhile waits.
                HasSelection = false;
                ComposeView();
                Repaint();
                FInPressPump = true;
                if (ProcessPending) ProcessPending();
                FInPressPump = false;
                if (FDeferred) {
                    auto run = std::move(FDeferred);
                    FDeferred = nullptr;
                    run();
                    return;
                }
                HasSelection = true;
            } else
                FEditIndex = 0;
        }
    } else if (FMouseMode == mmAreas) {
        BandRatio = FAreas.AreaRatio;
        const bool ctrl = shift.Contains(ssCtrl);
        int hit = -1;
        for (size_t i = 0; i < FAreas.Areas.size(); ++i)
            if (HitSelection(PictToControl(FAreas.Areas[i].Rect()), x, y) != TSelectionHit::Outside) {
                hit = static_cast<int>(i);
                break;
            }
        if (ctrl) {
            if (hit >= 0) {
                TMarkedArea& a = FAreas.Areas[static_cast<size_t>(hit)];
                bool other = std::any_of(FAreas.Areas.begin(), FAreas.Areas.end(),
                                         [&](const TMarkedArea& o) { return &o != &a && o.State == 2; });
                if (a.State == 2)
                    FEditIndex = hit;
                else if (other)
                    a.State = 1;
                else
                    a.State = 2, FEditIndex = hit;
            }
        } else {
            for (TMarkedArea& a : FAreas.Areas) a.State = 0;
            if (hit >= 0) FAreas.Areas[static_cast<size_t>(hit)].State = 2, FEditIndex = hit;
        }
        if (FEditIndex >= 0) FSelScreen = PictToControl(FAreas.Areas[static_cast<size_t>(FEditIndex)].Rect());
    }
    if (FEditIndex == -1) {
        FResizing = true;
        HasSelection = false;
        FBanding = true;
        FBandAnchor = ClampToPicture(Point(x, y));
        FBandEnd = FBandAnchor;
    } else if (HitSelection(FSelScreen, x, y) == TSelectionHit::Resize) {
        FResizing = true;
        HasSelection = false;
        FBanding = true;
        FBandAnchor = Point(FSelScreen.Left, FSelScreen.Top);
        FBandEnd = ConstrainBandPoint(Point(x, y), FBandAnchor, FPictDest, BandRatio);
    } else {
        HasSelection = false;
        FMoving = true;
    }
    ComposeView();
    Invalidate();
}

bool TMacPict::TryDragOut(TShiftState shift, int x, int y) {
    if (FMouseMode == mmAreas || FBanding || FMoving) return false;
    if (FDragState == 4) {
        if (!FDropSource || FDropSource->DSFileName.empty()) return false;
        // The badge follows the mouse inside the target; leaving it starts the drag.
        if (DragPanel && DragPanel->Panel) {
            if (DragPanelInsideTarget(*DragPanel, x, y)) {
                MoveDragPanel(*DragPanel, x, y);
                return true;
            }
            HideDragPanel(*DragPanel);
        }
        FDragState = 5;
        if (DragStarter) {
            DragStarter->StartFileDrag(this, FDropSource->DSFileName);
            if (FDropSource->OnDropped) FDropSource->OnDropped(FDropSource.get());
        } else
            FDropSource->DoDrag(Widget());
        // The drag took the button's release.
        if (FDragState == 5) EndDragOut();
        return true;
    }
    if (FDragState != 0) return FDragState == 5;
    const bool alt = shift.Contains(ssAlt) && !PaperState();
    if (!(shift.Contains(ssCtrl) || shift.Contains(ssShift) || alt)) return false;
    if (!FPictBitmap || TempFolder.empty() || !FViewBitmap) return false;
    static const char* const kPaperBases[] = {"CollageFree", "CollageFixed", "CollageIndex"};
    std::string base = FInfo && !FPictFileName.empty() ? FileBaseName(FPictFileName) : "CanvasPict";
    if (FPaper.MinWindowMode >= 1 && FPaper.MinWindowMode <= 3) base = kPaperBases[FPaper.MinWindowMode - 1];
    std::string file = TempFolder + base + "_" + DateTimeStampText(Now()) + ".jpg";
    std::unique_ptr<TDibBitmap> badge;
    bool saved = false;
    if (alt) {
        saved = SaveBitmapByExt(FPictBitmap.get(), file, kSnapshotQuality, false, clBlack);
        badge = GraphicToBitmapShrink(FPictBitmap.get(), Rect(0, 0, kBadgeSize, kBadgeSize));
    } else {
        std::unique_ptr<TDibBitmap> shot =
            CopyBitmapRectToNew(FViewBitmap.get(), shift.Contains(ssCtrl) ? FPictDest : FViewRect);
        saved = shot && TrySaveBitmapJpeg(file, shot.get(), kSnapshotQuality);
        if (shot) badge = GraphicToBitmapShrink(shot.get(), Rect(0, 0, kBadgeSize, kBadgeSize));
    }
    if (DragPanel && DragPanel->Panel && badge && saved) {
        const TRect at = RectFromSize(x - badge->Width() / 2, y - badge->Height() / 2, badge->Width(), badge->Height());
        SetDragPanelPicture(*DragPanel, std::move(badge), at);
        ShowDragPanel(*DragPanel, x, y, 1);
    }
    if (!saved) return false;
    if (OnExDragStart) OnExDragStart(this);
    if (!FDropSource)
        FDropSource = std::make_unique<TDropSourceEx>();
    else
        FDropSource->DSFileName.clear();
    FDropSource->OnDropped = [this](TDropSourceEx*) {
        if (OnExDropped) OnExDropped(this);
    };
    FDropSource->DSFileName.push_back(file);
    FSnapshotFile = file;
    if (OnStartPictDrag) OnStartPictDrag(this);
    FDragState = 4;
    return true;
}

void TMacPict::EndDragOut() {
    if (DragPanel) HideDragPanel(*DragPanel);
    if (FDragState != 4 && FDragState != 5) return;
    FDragState = 0;
    if (OnExDragEnd) OnExDragEnd(this);
}

void TMacPict::DoMouseMove(TShiftState shift, int x, int y) {
    const TPoint p = Point(x, y);
    if (FMouseMode == mmLines && FPictBitmap) {
        MoveLine(x, y);
        FLastMouse = p;
        return;
    }
    if (!shift.Contains(ssLeft)) {
        if (FMouseMode == mmZoom) SetCursor(kCursorHand);
        if (FMouseMode == mmCrop && HasSelection)
            SetCursor(HitSelection(SelOnControl(), x, y) == TSelectionHit::Resize ? crSizeNWSE : crDefault);
        FLastMouse = p;
        return;
    }
    if (TryDragOut(shift, x, y)) return;
    if (FMouseMode == mmZoom && FPanning) {
        SetCursor(kCursorGrip);
        const TRect before = FZoom.ZoomSource;
        if (FZoom.MagRatio != 1) {
            TPoint zc = OffsetPoint(FZoom.ZoomedCenter, FLastMouse.X - x, FLastMouse.Y - y);
            FZoom.ZoomCenter = MapPoint(zc, Rect(0, 0, FZoom.ZoomSize.cx, FZoom.ZoomSize.cy), FPictRect);
        } else
            FZoom.ZoomCenter = OffsetPoint(FZoom.ZoomCenter, FLastMouse.X - x, FLastMouse.Y - y);
        UpdateLayout();
        if (!(FZoom.ZoomSource == before)) {
            ComposeView();
            Repaint();
        }
    } else if ((FMouseMode == mmAreas || FMouseMode == mmCrop)) {
        if (FMouseMode == mmAreas && shift.Contains(ssCtrl) && FEditIndex < 0 && !FAreas.Areas.empty()) return;
        if (FBanding) {
            FBandEnd = ConstrainBandPoint(p, FBandAnchor, FPictDest, BandRatio);
            Invalidate();
        } else if (FMoving) {
            OffsetRectInPlace(FSelScreen, x - FLastMouse.X, y - FLastMouse.Y);
            TRect r = ControlToPict(FSelScreen);
            if (FMouseMode == mmCrop) {
                SelRect = r;
                SelRefWidth = FPictRect.Width(), SelRefHeight = FPictRect.Height();
            } else if (FEditIndex >= 0) {
                TMarkedArea& a = FAreas.Areas[static_cast<size_t>(FEditIndex)];
                a.Left = r.Left, a.Top = r.Top, a.Right = r.Right, a.Bottom = r.Bottom;
            }
            Invalidate();
        }
    } else if (FBanding) {
        FBandEnd = p;
        Invalidate();
    }
    FLastMouse = p;
}

void TMacPict::DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    (void)button, (void)shift, (void)x, (void)y;
    PauseBlinking(false);
    if (FDragState == 4 || FDragState == 5 || (DragPanel && DragPanel->Shown)) {
        const bool dragging = FDragState != 0;
        EndDragOut();
        if (dragging) {
            SetCursor(crDefault);
            FBanding = FMoving = FResizing = false;
            return;
        }
    }
    if (FMouseMode == mmLines) {
        if (FPictBitmap) ReleaseLine();
        return;
    }
    if (FMouseMode == mmZoom) {
        if (FPanning) SetCursor(kCursorHand);
        FPanning = false;
        return;
    }
    SetCursor(crDefault);
    if (!FBanding && !FMoving) return;
    ReleaseCropOrAreas();
}

void TMacPict::ReleaseCropOrAreas() {
    TRect band = FMoving ? FSelScreen : NormalizedRect(FBandAnchor.X, FBandAnchor.Y, FBandEnd.X, FBandEnd.Y);
    TRect onPict;
    const bool tooSmall = BandTooSmall(band, FPictDest);
    TRect clipped;
    if (IntersectRects(band, FPictDest, clipped) && RectIsNonEmpty(clipped)) onPict = ControlToPict(clipped);
    TRect result;
    if (FMouseMode == mmCrop) {
        if (tooSmall) {
            HasSelection = false;
            SelRect = TRect{};
        } else {
            SelRect = FMoving ? ControlToPict(band) : onPict;
            HasSelection = ClipRectToAspect(FPictRect, SelRect, BandRatio);
        }
        SelRefWidth = FPictRect.Width();
        SelRefHeight = FPictRect.Height();
        result = SelRect;
    } else if (FMouseMode == mmAreas) {
        if (FMoving && FEditIndex >= 0) {
            TRect r = ControlToPict(band);
            if (!ClipRectToAspect(FPictRect, r, 0) || tooSmall)
                FAreas.Areas.erase(FAreas.Areas.begin() + FEditIndex);
            else {
                TMarkedArea& a = FAreas.Areas[static_cast<size_t>(FEditIndex)];
                a.Left = r.Left, a.Top = r.Top, a.Right = r.Right, a.Bottom = r.Bottom;
            }
        } else if (!tooSmall && RectIsNonEmpty(onPict)) {
            if (FEditIndex < 0)
                FAreas.Areas.push_back(TMarkedArea{onPict.Left, onPict.Top, onPict.Right, onPict.Bottom, 0});
            else {
                TMarkedArea& a = FAreas.Areas[static_cast<size_t>(FEditIndex)];
                a.Left = onPict.Left, a.Top = onPict.Top, a.Right = onPict.Right, a.Bottom = onPict.Bottom;
            }
        } else if (tooSmall && FEditIndex >= 0)
            FAreas.Areas.erase(FAreas.Areas.begin() + FEditIndex);
        FAreas.RefWidth = FPictRect.Width();
        FAreas.RefHeight = FPictRect.Height();
        ApplyAreaRatio(FAreas);
        Scans.AreaRatio = FAreas.AreaRatio;
        result = onPict;
    }
    FBanding = FMoving = FResizing = false;
    if (OnSelectArea) OnSelectArea(this, result, band);
    FEditIndex = -1;
    if (FInfo) {
        if (FMouseMode == mmAreas) {
            FInfo->EditText = AreaText(FAreas);
            FInfo->Edited = 1;
        } else if (FMouseMode == mmCrop)
            StoreSelectionInInfo(*FInfo, SelRect, SelRefWidth, SelRefHeight);
    }
    ComposeView();
    Invalidate();
}
