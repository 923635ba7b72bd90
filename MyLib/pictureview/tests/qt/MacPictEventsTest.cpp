// The canvas's load, draw, zoom and drag-out events, its backdrop, the stream and movie loads and
// the tone tool.
#include <filesystem>

#include "CanvasFixture.h"
#include "imaging/core/PictureLoader.h"
#include "pictureview/core/ScanFill.h"
#include "picturelist/qt/DragPanel.h"
#include "platform/vcl/ExtCtrls.h"

namespace {
using MacPictEvents = CanvasTest;

std::string FixturePath(const std::string& name) {
    return std::string(TOVAREL_SOURCE_DIR) + "/MyLib/imaging/tests/fixtures/" + name;
}

// Takes the place of a real file drag: it copies the list and returns at once, so the events after
// the drag follow within the same mouse move. An empty Files means that no drag has started yet.
struct TDragRecorder : TPictDragStarter {
    std::vector<std::string> Files;
    void StartFileDrag(TMacPict*, const std::vector<std::string>& files) override { Files = files; }
};

// Reads the composed view, not the painted widget, so no form has to be shown. The view bitmap
// must exist; it is null when the view has no height.
TColor ViewAt(const TMacPict* c, int x, int y) { return TColor(c->ViewBitmap()->PixelColor(x, y)); }
}  // namespace

TEST_F(MacPictEvents, ALoadTellsTheRecordChangeAndAsksForTheCacheFolder) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    std::vector<std::pair<TPictInfo*, TPictInfo*>> changes;
    c->OnChangePInfo = [&](TObject*, TPictInfo* prev, TPictInfo* now) { changes.push_back({prev, now}); };
    std::vector<std::string> asked;
    c->OnFeedMeCacheDir = [&](TObject*, const std::string& file, TPictInfo*& info, std::string& dir) {
        // The folder carries the number of the request, so CacheDir() tells which load it came
        // from.
        asked.push_back(file);
        EXPECT_NE(info, nullptr);
        dir = "/cache/" + std::to_string(asked.size()) + "/";
    };
    UPictInfo first = NewPictInfo(), second = NewPictInfo();
    TPictInfo* a = first.get();
    TPictInfo* b = second.get();
    const std::string p1 = Picture(200, 100, "one.jpg"), p2 = Picture(100, 200, "two.jpg");
    ASSERT_EQ(c->LoadPicture(p1, 0, a), 1);
    EXPECT_TRUE(changes.empty());  // nothing was shown before
    EXPECT_EQ(c->CacheDir(), "/cache/1/");
    ASSERT_EQ(c->LoadPicture(p2, 0, b), 1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, first.get());
    EXPECT_EQ(changes[0].second, second.get());
    // The folder is asked for once per load, in order, including the first load, which reports no
    // record change.
    EXPECT_EQ(asked, (std::vector<std::string>{p1, p2}));
    // without the handler the folder of the last picture does not stay
    c->OnFeedMeCacheDir = nullptr;
    ASSERT_EQ(c->LoadPicture(p1, 0, a), 1);
    EXPECT_EQ(c->CacheDir(), "");
}

TEST_F(MacPictEvents, DrawingReportsThePicturePlaceAndTheScale) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    std::vector<TRect> drawn;
    // The scan's X, Y and size give the place in view coordinates, so they can be compared with
    // PictDest() directly. 800 x 600 in 400 x 300 gives the scale 0.5 on both axes.
    c->OnBmpDrawn = [&](TObject*, TBmpScan& s) { drawn.push_back(RectFromSize(s.X, s.Y, s.Width, s.Height)); };
    TPictInfo* rec = nullptr;
    ASSERT_EQ(c->LoadPicture(Picture(800, 600), 0, rec), 1);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), c->PictDest());
    EXPECT_DOUBLE_EQ(c->ViewScale(), 0.5);
    // the editor's redraw draws again; a canvas drawn by its owner draws nothing
    drawn.clear();
    c->RepaintView();
    // Exactly one report per repaint; a second one would make handlers that draw on the scan do so
    // twice.
    EXPECT_EQ(drawn.size(), 1u);
    c->SetPanelMode(true);
    drawn.clear();
    c->RepaintView();
    // Both ways to redraw are tried, since panel mode has to silence each of them.
    c->RecomposeView();
    EXPECT_TRUE(drawn.empty());
}

TEST_F(MacPictEvents, APressOnTheZoomedPictureStartsMovingIt) {
    ShowForm();
    TMacPict* c = LoadedCanvas(800, 600);
    int starts = 0;
    c->OnStartMovePict = [&](TObject*) { ++starts; };
    Press(c->Widget(), QPoint(100, 100));
    Release(c->Widget(), QPoint(100, 100));
    EXPECT_EQ(starts, 0);  // not in zoom mode
    c->SetZoomMode(true, false, 1);
    Press(c->Widget(), QPoint(200, 150));
    // Moving begins with the press itself, before the mouse has moved, and the press point is kept
    // in control coordinates.
    EXPECT_TRUE(c->Panning());
    EXPECT_EQ(c->LastMouse(), (TPoint{200, 150}));
    Release(c->Widget(), QPoint(200, 150));
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(c->Panning());
}

TEST_F(MacPictEvents, AnAnimatedGifIsToldAfterItIsShown) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    std::vector<std::string> steps;
    // Both handlers write to one list, so the order is tested too: a handler for the animation can
    // count on the picture having been shown.
    c->OnPictShown = [&](TObject*, TPictInfo*, bool) { steps.push_back("shown"); };
    c->OnLoadAnimeGIF = [&](TObject*) { steps.push_back("anime"); };
    TPictInfo* rec = nullptr;
    ASSERT_EQ(c->LoadPicture(FixturePath("anim.gif"), 0, rec), 1);
    EXPECT_TRUE(c->AnimatedGif());
    EXPECT_EQ(steps, (std::vector<std::string>{"shown", "anime"}));
    steps.clear();
    // Same extension but not animated, so the answer has to come from the file's content and not
    // from its name.
    ASSERT_EQ(c->LoadPicture(FixturePath("p.gif"), 0, rec), 1);
    EXPECT_FALSE(c->AnimatedGif());
    EXPECT_EQ(steps, (std::vector<std::string>{"shown"}));
    // from a stream too
    const std::vector<uint8_t> bytes = ReadBytes(FixturePath("anim.gif"));
    steps.clear();
    ASSERT_EQ(c->LoadPicture(bytes.data(), bytes.size(), "stream.GIF", 0, rec), 1);
    EXPECT_TRUE(c->AnimatedGif());
    EXPECT_EQ(steps, (std::vector<std::string>{"shown", "anime"}));
}

TEST_F(MacPictEvents, StreamLoadDecodesByTheNameAndFailsQuietly) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    const std::vector<uint8_t> jpg = ReadBytes(Picture(300, 200));
    // The first three rows and the last pass the same complete JPEG bytes, so the name alone
    // decides: its extension picks the decoder, in either case, and a wrong or unknown one fails.
    // The fourth row has the right name but is cut to 10 bytes.
    struct Case {
        const char* Name;
        size_t Size;
        int Result;
    } cases[] = {{"a.jpg", jpg.size(), 1},
                 {"A.JPG", jpg.size(), 1},
                 {"a.png", jpg.size(), 0},
                 {"a.jpg", 10, 0},
                 {"a.xyz", jpg.size(), 0}};
    // One canvas serves all rows, so the failing ones come after good loads: a null PictBitmap()
    // there shows that a failed load also drops the picture shown before. The record starts as
    // null in each round and is filled in even when decoding fails.
    for (const Case& k : cases) {
        TPictInfo* rec = nullptr;
        EXPECT_EQ(c->LoadPicture(jpg.data(), k.Size, k.Name, 0, rec), k.Result) << k.Name << " " << k.Size;
        ASSERT_NE(rec, nullptr);
        if (k.Result == 1) {
            EXPECT_EQ(c->PictRect(), (TRect{0, 0, 300, 200})) << k.Name;
            EXPECT_EQ(rec->Exif.PixelWidth, 300);
        } else EXPECT_EQ(c->PictBitmap(), nullptr);
    }
}

TEST_F(MacPictEvents, MovieFilesNeedTheVideoLoader) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    const std::string movie = dir / "clip.avi";
    // Three bytes are no playable movie. That does not matter, as the handler below never reads
    // the file and the canvas gives up with 0 while no handler is set.
    WriteBytes(movie, {1, 2, 3});
    TPictInfo* rec = nullptr;
    EXPECT_EQ(c->LoadPicture(movie, 0, rec), 0);
    std::vector<std::string> asked;
    c->VideoLoader = [&](TObject*, const std::string& f, std::unique_ptr<TDibBitmap>& b, TPictInfo*& info, int flag) {
        asked.push_back(f);
        // rec is captured by reference, so this compares with the caller's record as it is at the
        // moment of the call.
        EXPECT_EQ(info, rec);
        EXPECT_EQ(flag, 0);
        // The bitmap is handed over through the unique_ptr, and the canvas takes the picture's
        // size from it: 160 x 120.
        b = Filled(160, 120, clGreen);
    };
    EXPECT_EQ(c->LoadPicture(movie, 0, rec), 1);
    EXPECT_EQ(asked, (std::vector<std::string>{movie}));
    EXPECT_EQ(c->PictRect(), (TRect{0, 0, 160, 120}));
    // pictures never go to it
    ASSERT_EQ(c->LoadPicture(Picture(50, 50), 0, rec), 1);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(MacPictEvents, BackdropSkinFramesThePictureArea) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    c->SetPictShadowOn(false);
    c->BaseColor = clWhite;
    TBmpScan skin;
    CreateScan(skin, 30, 30, 24);
    FillScanColor(skin, skin.Bounds, clBlue);
    // The four numbers are the left, top, right and bottom margins. In a 400 x 300 view they leave
    // 10, 12, 400 - 14 = 386 and 300 - 16 = 284. In the 30 x 30 skin a centre of 6 x 2 pixels
    // remains to fill the inside.
    c->SetBackdrop(&skin, 10, 12, 14, 16);
    EXPECT_EQ(c->BackdropScan(), &skin);
    EXPECT_EQ(c->PictArea(), (TRect{10, 12, 386, 284}));
    TPictInfo* rec = nullptr;
    ASSERT_EQ(c->LoadPicture(Picture(100, 50), 0, rec), 1);
    // The area is 376 x 272 and the picture is not enlarged: 10 + (376 - 100) / 2 = 148 and 12 +
    // (272 - 50) / 2 = 123.
    EXPECT_EQ(c->PictDest(), (TRect{148, 123, 248, 173}));  // centred in the area, not the view
    EXPECT_EQ(ViewAt(c, 2, 2), clBlue);                     // the skin's edge
    EXPECT_EQ(ViewAt(c, 60, 60), clBlue);                   // its centre, filled
    // BaseColor was set at the start, but the inside stayed blue: the colour counts over a skin
    // once this flag is on and the view is composed again.
    c->BaseColorEnabled = true;
    c->RecomposeView();
    EXPECT_EQ(ViewAt(c, 2, 2), clBlue);
    EXPECT_EQ(ViewAt(c, 60, 60), clWhite);  // the inside takes the base colour
    // a scan without a bitmap takes the skin away
    TBmpScan none;
    c->SetBackdropRect(&none, TRect{});
    EXPECT_EQ(c->BackdropScan(), nullptr);
    c->RecomposeView();
    EXPECT_NE(ViewAt(c, 2, 2), clBlue);
    EXPECT_EQ(ViewAt(c, 60, 60), clWhite);
    EXPECT_EQ(c->PictArea(), c->ViewRect());
    // The canvas keeps the address of the scan it was given, so the skin may be freed here because
    // it was taken away above.
    FreeScan(skin);
}

TEST_F(MacPictEvents, ProtectedRedrawKeepsTheLayoutThroughAResize) {
    TMacPict* c = LoadedCanvas(800, 600);
    EXPECT_EQ(c->LimitToneTime, 2000u);
    const TRect before = c->PictDest();
    c->ProtectRedraw = true;
    c->SetBounds(0, 0, 200, 150);
    // With the flag on, a resize leaves the layout computed for 400 x 300 in place.
    EXPECT_EQ(c->PictDest(), before);
    c->ProtectRedraw = false;
    // The height differs from the last one, so this is a real change of size and the layout is
    // computed anew.
    c->SetBounds(0, 0, 200, 140);
    EXPECT_NE(c->PictDest(), before);
}

TEST_F(MacPictEvents, ViewSizeFollowsTheParentLessTheDistances) {
    auto* c = Add<TMacPict>(20, 10, 400, 300);
    c->FromBotX = 30, c->FromBotY = 40;
    c->SetViewSize(500, 400);
    // The control's own position and the distances are both taken off: 500 - 20 - 30 = 450 and 400
    // - 10 - 40 = 350.
    EXPECT_EQ(c->ViewRect(), (TRect{0, 0, 450, 350}));
    c->ResizeView(100, 50);
    // 100 - 20 - 30 = 50, but 50 - 10 - 40 = 0. With no height there is no view bitmap, so callers
    // have to be ready for null.
    EXPECT_EQ(c->ViewRect(), (TRect{0, 0, 50, 0}));
    EXPECT_EQ(c->ViewBitmap(), nullptr);  // nothing to compose into
}

TEST_F(MacPictEvents, DragOutPreparesThenStartsAndEndsWithItsEvents) {
    ShowForm();
    TMacPict* c = LoadedCanvas(800, 600, "walk.jpg");
    c->TempFolder = dir.Path;
    TDragRecorder drag;
    c->DragStarter = &drag;
    std::vector<std::string> steps;
    // The state is written down inside the handler: "start:0" below means that the event comes
    // before the state becomes 4.
    c->OnExDragStart = [&](TObject*) { steps.push_back("start:" + std::to_string(c->DragState())); };
    c->OnStartPictDrag = [&](TObject*) { steps.push_back("pict"); };
    // The file count shows that the drag starter has already been called when this event fires.
    c->OnExDropped = [&](TObject*) { steps.push_back("dropped:" + std::to_string(drag.Files.size())); };
    c->OnExDragEnd = [&](TObject*) { steps.push_back("end"); };
    Press(c->Widget(), QPoint(100, 100), Qt::ShiftModifier);
    Move(c->Widget(), QPoint(110, 110), Qt::ShiftModifier);
    // The first move with Shift held prepares the drag: the state becomes 4 and the drop source
    // holds one file name. It takes another move to hand that file to the starter.
    EXPECT_EQ(c->DragState(), 4);
    ASSERT_NE(c->DropSource(), nullptr);
    ASSERT_EQ(c->DropSource()->DSFileName.size(), 1u);
    EXPECT_TRUE(drag.Files.empty());  // prepared, not started
    Move(c->Widget(), QPoint(120, 120), Qt::ShiftModifier);
    EXPECT_EQ(drag.Files, c->DropSource()->DSFileName);
    // The state is back at 0 within the move that started the drag, without waiting for the
    // release.
    EXPECT_EQ(c->DragState(), 0);
    Release(c->Widget(), QPoint(120, 120), Qt::ShiftModifier);
    // Checked after the release, so it also shows that letting the button go adds no second "end".
    EXPECT_EQ(steps, (std::vector<std::string>{"start:0", "pict", "dropped:1", "end"}));
    // Shift takes the whole view
    int W = 0, H = 0;
    ASSERT_TRUE(LoadPictureFitted(drag.Files[0], W, H));
    // Read back from the dragged file: the size of the view, not the 800 x 600 of the picture.
    EXPECT_EQ(W, 400);
    EXPECT_EQ(H, 300);
    // the next press lets the drop source go
    Press(c->Widget(), QPoint(100, 100));
    EXPECT_EQ(c->DropSource(), nullptr);
    Release(c->Widget(), QPoint(100, 100));
}

TEST_F(MacPictEvents, AReleaseBeforeTheDragStartsEndsIt) {
    ShowForm();
    TMacPict* c = LoadedCanvas(800, 600);
    c->TempFolder = dir.Path;
    TDragRecorder drag;
    c->DragStarter = &drag;
    int ends = 0;
    c->OnExDragEnd = [&](TObject*) { ++ends; };
    Press(c->Widget(), QPoint(100, 100), Qt::ControlModifier);
    Move(c->Widget(), QPoint(150, 150), Qt::ControlModifier);
    // A single move only prepares, even one of 50 pixels.
    ASSERT_EQ(c->DragState(), 4);
    Release(c->Widget(), QPoint(150, 150), Qt::ControlModifier);
    // The end event comes although no file was ever dragged, so its handler must not assume that a
    // drop took place.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(c->DragState(), 0);
    EXPECT_TRUE(drag.Files.empty());
}

TEST_F(MacPictEvents, TheBadgeFollowsInsideTheTargetAndTheDragStartsOutside) {
    ShowForm();
    TMacPict* c = LoadedCanvas(800, 600);
    c->TempFolder = dir.Path;
    TDragRecorder drag;
    c->DragStarter = &drag;
    auto* panel = new TImage(form.get());
    panel->SetParent(form.get());
    TDragPanel badge;
    InitDragPanel(badge, panel, c, c);
    // The canvas and the badge work through plain pointers here, so both the badge and its panel
    // have to live as long as the mouse events go on.
    c->DragPanel = &badge;
    Press(c->Widget(), QPoint(100, 100), Qt::AltModifier);
    Move(c->Widget(), QPoint(110, 110), Qt::AltModifier);
    ASSERT_EQ(c->DragState(), 4);
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(badge.Shown, panel);
    const TRect at = panel->BoundsRect();
    Move(c->Widget(), QPoint(150, 130), Qt::AltModifier);
    EXPECT_TRUE(drag.Files.empty());  // still inside: the badge moves
    // The badge moves by as much as the mouse: from (110, 110) to (150, 130) is 40 across and 20
    // down.
    EXPECT_EQ(panel->Left(), at.Left + 40);
    EXPECT_EQ(panel->Top(), at.Top + 20);
    const std::filesystem::path shots = std::filesystem::path(TOVAREL_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    // Saved for looking at, not compared. It has to be taken here, as the badge is hidden once the
    // mouse leaves.
    form->grab().toImage().save(QString::fromStdString((shots / "canvas-drag-badge.png").string()));
    // x = 450 lies beyond the 400 wide canvas, and this is what starts the drag while a badge is
    // in use.
    Move(c->Widget(), QPoint(450, 130), Qt::AltModifier);
    EXPECT_EQ(drag.Files.size(), 1u);
    EXPECT_FALSE(panel->Visible());
    Release(c->Widget(), QPoint(450, 130), Qt::AltModifier);
    // Alt saves the picture itself at its full size
    int W = 0, H = 0;
    ASSERT_TRUE(LoadPictureFitted(drag.Files[0], W, H));
    EXPECT_EQ(W, 800);
}

TEST_F(MacPictEvents, TheBandIsKnownOnlyWhileItIsDrawn) {
    ShowForm();
    TMacPict* c = LoadedCanvas(800, 600);
    c->SetMouseMode(4);
    TRect band;
    EXPECT_FALSE(c->GetBandRect(band));
    Press(c->Widget(), QPoint(200, 150));
    Move(c->Widget(), QPoint(120, 100));
    ASSERT_TRUE(c->GetBandRect(band));
    // Dragged up and to the left, yet the corners come out in order: the smaller x and y first.
    EXPECT_EQ(band, (TRect{120, 100, 200, 150}));
    EXPECT_EQ(c->BandColor(), clBlue);
    Release(c->Widget(), QPoint(120, 100));
    EXPECT_FALSE(c->GetBandRect(band));
    c->SetMouseMode(3);
    EXPECT_EQ(c->BandColor(), clRed);
}

TEST_F(MacPictEvents, TheToneToolRunsTheRecordsEffectListAfterALoad) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    TToneEffecter tone;
    c->MacTone = &tone;
    int loaded = 0;
    c->OnEffectLoaded = [&](TObject*) { ++loaded; };
    struct Asked {
        std::string File, Folder;
        int Id;
    };
    std::vector<Asked> asked;
    // The handler leaves the scan empty, so there is nothing cached to show and the tool has to
    // compute the effect itself.
    tone.EftCacheLoader = [&](void* sender, const std::string& f, const std::string& folder, TPictInfo*&, int id,
                              TBmpScan&) {
        EXPECT_EQ(sender, &tone);
        EXPECT_TRUE(tone.CacheOn);
        asked.push_back({f, folder, id});
    };
    c->OnFeedMeCacheDir = [](TObject*, const std::string&, TPictInfo*&, std::string& d) { d = "/c/"; };
    UPictInfo r = NewPictInfo();
    r->ToneText = "8";  // invert
    TPictInfo* p = r.get();
    const std::string path = dir / "red.png";
    auto red = Filled(40, 30, clRed);
    // PNG keeps the red exact, which the pixel comparisons below depend on.
    ASSERT_TRUE(SaveBitmapByExt(red.get(), path, 90, false, clBlack));
    ASSERT_EQ(c->LoadPicture(path, 0, p), 1);
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].File, path);
    EXPECT_EQ(asked[0].Folder, "/c/");
    EXPECT_EQ(asked[0].Id, -1);
    // Pure red inverted: 255, 0, 0 becomes 0, 255, 255.
    EXPECT_EQ(TColor(c->PictBitmap()->PixelColor(5, 5)), RGB(0, 255, 255));
    ASSERT_EQ(tone.Items().size(), 1u);
    // the cache is asked only while loading
    c->RefreshPicture();
    EXPECT_EQ(asked.size(), 1u);
    // without a tone text the list is emptied and the event still follows
    UPictInfo plain = NewPictInfo();
    TPictInfo* q = plain.get();
    ASSERT_EQ(c->LoadPicture(path, 0, q), 1);
    EXPECT_EQ(loaded, 2);
    EXPECT_TRUE(tone.Items().empty());
    // The effect of the former record does not carry over: the same file comes out red again.
    EXPECT_EQ(TColor(c->PictBitmap()->PixelColor(5, 5)), clRed);
}

TEST_F(MacPictEvents, TheGalleryLoadTakesTheToneFromTheEffectCacheUnderTheAlbumBase) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    TToneEffecter tone;
    c->MacTone = &tone;
    const std::string path = dir / "red.png";
    auto red = Filled(40, 30, clRed);
    ASSERT_TRUE(SaveBitmapByExt(red.get(), path, 90, false, clBlack));
    UPictInfo r = NewPictInfo();
    r->ToneText = "8";
    // The folder has to exist for the cache to be asked; the key with a missing folder further
    // down shows the other way.
    std::filesystem::create_directories(dir / "base/alb");
    int bases = 0;
    c->OnFeedAlbumBase = [&](TObject*, std::string& b) {
        ++bases;
        // The base ends with a slash, and the folder from the key is put after it.
        b = dir / "base/";
    };
    std::vector<std::pair<std::string, int>> asked;
    tone.EftCacheLoader = [&](void*, const std::string&, const std::string& folder, TPictInfo*&, int id,
                              TBmpScan& scan) {
        asked.push_back({folder, id});
        // Green is neither the file's red nor its inverted colour, so a green result can only have
        // come from this handler.
        CreateScan(scan, 40, 30, 24);
        FillScanColor(scan, scan.Bounds, clGreen);
    };
    int w = 0, h = 0;
    // The key is a folder under the base, a comma and a hexadecimal number: "1F" arrives as 31.
    auto cached = c->LoadPictureFor(path, r.get(), "\\alb,1F", w, h);
    ASSERT_TRUE(cached);
    EXPECT_EQ(bases, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, dir / "base/alb/");
    EXPECT_EQ(asked[0].second, 0x1F);
    EXPECT_EQ(TColor(cached->PixelColor(3, 3)), clGreen);
    // a folder that is not there: loaded and toned here, then cut by the record
    r->EditFlags |= 8;
    // The edit size equals the file's 40 x 30, so the crop rectangle applies unscaled and leaves a
    // width of 20.
    r->EditWidth = 40, r->EditHeight = 30;
    r->CropRect = {0, 0, 20, 30};
    auto toned = c->LoadPictureFor(path, r.get(), "\\missing,2", w, h);
    ASSERT_TRUE(toned);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(toned->Width(), 20);
    EXPECT_EQ(TColor(toned->PixelColor(3, 3)), RGB(0, 255, 255));
    // without a tone tool the cache key means nothing
    c->MacTone = nullptr;
    // The folder exists this time, so it is the lack of a tool that keeps the cache from being
    // asked. The record's tone text has no effect either.
    auto plain = c->LoadPictureFor(path, r.get(), "\\alb,1F", w, h);
    ASSERT_TRUE(plain);
    EXPECT_EQ(TColor(plain->PixelColor(3, 3)), clRed);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(MacPictEvents, APlainFileGetsARecordOfTheCanvasWithItsExif) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    EXPECT_FALSE(c->LoadFromFile(dir / "none.jpg"));
    // Even a failed load leaves the canvas with a record of its own.
    ASSERT_NE(c->OwnInfo(), nullptr);
    const std::string path = Picture(300, 200);
    ASSERT_TRUE(c->LoadFromFile(path));
    EXPECT_EQ(c->PInfo(), c->OwnInfo());
    EXPECT_EQ(c->OwnInfo()->Exif.PixelWidth, 300);
    // a second plain file replaces the record the canvas shows
    ASSERT_TRUE(c->LoadFromFile(Picture(120, 80, "b.jpg")));
    EXPECT_EQ(c->PInfo(), c->OwnInfo());
    // The record is fetched again after each load instead of being kept in a variable, since a
    // load may put another object in its place.
    EXPECT_EQ(c->OwnInfo()->Exif.PixelWidth, 120);
}
