/*
 * Builds one theme from the project's picture list and follows it until its snapshot has been
 * taken. MakeTheme sets up the builder, runs the resize pass, writes the movie and its settings,
 * then hands over to ShowThemeSample, which opens the snapshot phase. From there the window's
 * timer drives SnapTimerTimer, which waits for MovieStarted, takes the picture and adds the theme
 * to the list. FBuilding marks the first phase and FSnapPending the second; Cancel looks at both
 * to decide what to stop or remove.
 */
#include "gallery/ThemeMaker.h"

#include "gallery/GalleryPage.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "base/core/Paths.h"
#include "base/core/Resources.h"
#include "base/core/TextUtils.h"
#include "imaging/core/DibBitmap.h"
#include "imaging/core/PictureSave.h"
#include "imaging/core/Resample.h"

TThemeMaker::TThemeMaker() {
    // The builder keeps its own page template; only the framework script comes
    // from the main one.
    FlashCompo1.SetActionFile("");
    FlashCompo1.UrlLS = LoadResourceLines("SWFURL_E");
}

// A name is free when GetPathKind answers 0 for its movie path. With Trip.swf and Trip_1.swf in
// the folder, "Trip" gives "Trip_2".
std::string TThemeMaker::FreeThemeName(const std::string& folder, const std::string& listName) {
    if (GetPathKind(ThemeMovieFile(folder, listName)) == 0) return listName;
    for (int n = 1;; ++n) {
        std::string name = listName + "_" + std::to_string(n);
        if (GetPathKind(ThemeMovieFile(folder, name)) == 0) return name;
    }
}

std::string TThemeMaker::CleanThemeName(const std::string& text) {
    if (text.empty()) return {};
    std::string base, ext;
    SplitFileName(text, base, ext);
    return base.empty() ? std::string() : SafeFileName(base);
}

std::string TThemeMaker::ThemeMovieFile(const std::string& folder, const std::string& name) {
    return IncludeTrailingPathDelimiter(folder) + name + ".swf";
}

void TThemeMaker::Status(int message) const {
    if (OnStatus) OnStatus(message);
}

// True also when the user gave the theme up, so a caller has to ask Cancelled() to tell that from
// a finished build.
bool TThemeMaker::MakeTheme(const std::string& file, bool embed, TPIOTBL* list, bool forceResize,
                            const std::string& description) {
    // A second click while the pass lets events through, or before the snapshot,
    // starts nothing.
    if (Working() || FlashCompo1.Busy) return false;
    FBuilding = true;
    FCancelled = false;
    // Clears FBuilding on every way out. On success FSnapPending is already set by then, so
    // Working() has no gap between the two phases.
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FBuilding};

    TFlashFrame& f = FlashCompo1;
    const std::string folder = GetParentFolder(file);
    if (!ForceFolder(folder)) return false;
    f.FlashHeader.SetImageFolder(folder);
    f.SWFFileName = ChangeExt(file, ".swf");
    // Comes before OnSetFlashParams, which copies the project settings, the description among
    // them, into the builder.
    if (OnSetDescription) OnSetDescription(description);
    f.ActionScript = ActionScript;
    f.IsTemplate = true;
    f.RscFolder = RscFolder;
    f.SetSecurityFile(SecurityFile);
    f.ClassPath = ClassPath;
    if (OnSetFlashParams) OnSetFlashParams(f);
    // Set after OnSetFlashParams so that the theme's own choices win over what the project's
    // settings put there.
    f.FlashHeader.ImageSavedInSWF = embed;
    f.FlashHeader.SoundSavedInSWF = embed;
    Exclude(f.FlashHeader.VCTRLSet, SVBT_OPEN);
    f.CreditON = false;

    Status(msgThemeMaking);
    f.SetPictureList(list);
    const bool resized = f.ResizePictures(forceResize, 0);
    // Given up during the pass: no movie was written yet.
    if (FCancelled) return true;
    if (!resized) return false;
    if (OnResized) OnResized();
    if (!f.MakeFlash()) return false;
    // Given up while the movie was being written: it has replaced any earlier one of that name, so
    // the whole set of files goes.
    if (FCancelled) {
        RemoveThemeFiles(f.SWFFileName);
        return true;
    }
    if (OnWritePref && !OnWritePref(f.SWFFileName)) return false;
    if (AddTrustEntry) f.AddToTrustFile(f.SWFFileName);
    return ShowThemeSample(f.SWFFileName);
}

bool TThemeMaker::ShowThemeSample(const std::string& file) {
    if (GetPathKind(file) != 1) return false;
    FSnapCounter = 0;
    FStartCounter = 0;
    FPlainCounter = 0;
    FStarted = false;
    FSnapshotFile = ChangeExt(file, ".jpg");
    // Must be set before OnShowSample: MovieStarted ignores a report that arrives with no snapshot
    // pending.
    FSnapPending = true;
    if (OnShowSample) OnShowSample(file);
    return true;
}

void TThemeMaker::MovieStarted() {
    if (FSnapPending) FStarted = true;
}

TSnapResult TThemeMaker::SnapTimerTimer() {
    if (!FSnapPending) return TSnapResult::Waiting;
    // A movie that never says it started is taken as it is after a while.
    if (!FStarted && ++FStartCounter < StartTicks) return TSnapResult::Waiting;
    if (++FSnapCounter < SnapTicks) return TSnapResult::Waiting;
    std::unique_ptr<TDibBitmap> shot = OnSnapshot ? OnSnapshot() : nullptr;
    // Still its loading screen: the gallery comes a little later.
    if (shot && LooksPlain(*shot) && ++FPlainCounter < StartTicks) return TSnapResult::Waiting;
    // Cleared before the hooks run, so a Cancel or another tick from inside them finds nothing
    // pending and leaves the new theme alone.
    FSnapPending = false;
    std::unique_ptr<TDibBitmap> fitted = shot ? FitBitmapToBox(shot.get(), SnapWidth, SnapHeight, true) : nullptr;
    if (fitted && OnSnapshotTaken) OnSnapshotTaken(*fitted);
    // The theme stays without its picture when none can be saved.
    const bool saved = fitted && TrySaveBitmapJpeg(FSnapshotFile, fitted.get(), SnapQuality);
    if (OnAddTheme) OnAddTheme(FSnapshotFile);
    Status(msgThemeAdded);
    return saved ? TSnapResult::Added : TSnapResult::NotSaved;
}

bool TThemeMaker::LooksPlain(const TDibBitmap& picture) {
    std::set<uint32_t> colours;
    const int w = picture.Width(), h = picture.Height();
    // Samples a grid rather than every pixel: 600 x 450 gives steps of 12 and 9, 2500 points. The
    // lower limit of 1 keeps the loops moving on pictures under 48 pixels.
    for (int y = 0; y < h; y += std::max(1, h / 48))
        for (int x = 0; x < w; x += std::max(1, w / 48)) {
            colours.insert(picture.PixelColor(x, y));
            if (static_cast<int>(colours.size()) >= PlainColours) return false;
        }
    return true;
}

void TThemeMaker::Cancel() {
    // Only flags are set here; MakeTheme sees them when the running step returns and does the
    // removing itself.
    if (FBuilding) {
        FCancelled = true;
        FlashCompo1.StopRequest = true;
    }
    if (!FSnapPending) return;
    FSnapPending = false;
    FCancelled = true;
    RemoveThemeFiles(FSnapshotFile);
}

void TThemeMaker::RemoveThemeFiles(const std::string& movie) {
    std::error_code ec;
    // Errors are ignored, as a theme may lack some of these files. Any file of the theme will do
    // as the argument, since just its extension is exchanged; Cancel passes the snapshot.
    for (const char* ext : {".swf", ".pref", ".html", ".jpg"}) std::filesystem::remove(ChangeExt(movie, ext), ec);
}
