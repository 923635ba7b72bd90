// The picture canvas: layout, zoom, crop selection, marked areas, drag-out and
// re-entry.
#include <chrono>
#include <filesystem>

#include "CanvasFixture.h"
#include "base/core/FileTimes.h"
#include "imaging/core/Picture.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/tests/OrientedPictures.h"
#include "pictinfo/core/ExifReader.h"
#include "pictureview/qt/MacPict.h"

namespace {
using MacPict = CanvasTest;

// Canvases are driven by their own calls and by simulated mouse and wheel input, then judged by
// the rectangles they report, the record they fill and the pixels they compose. LoadPicture takes
// the record pointer by reference: a null one comes back pointing to a new record, otherwise the
// test's own record is used and written to. Many tests put an 800 x 600 picture into a 400 x 300
// canvas, so a mouse distance counts double in picture pixels. Mouse mode 4 draws the crop, 3
// marks areas and 2 zooms. Tests that send mouse input show the form first.
struct TDragRecorder : TPictDragStarter {
    std::vector<std::string> Files;
    void StartFileDrag(TMacPict*, const std::vector<std::string>& files) override { Files = files; }
};

// An 800 x 600 picture in a 400 x 300 canvas: shown at half size from (0, 0).
struct Loaded {
    TMacPict* Pict;
    UPictInfo Rec = NewPictInfo();
};
}  // namespace

TEST_F(MacPict, FitsCentredAndNeverEnlarged) {
    auto* c = Add<TMacPict>(0, 0, 730, 260);
    TPictInfo* rec = nullptr;
    ASSERT_EQ(c->LoadPicture(Picture(600, 400), 0, rec), 1);
    ASSERT_NE(rec, nullptr);
    // The height limits the scale: 260 / 400 = 0.65 makes the picture 390 wide, and (730 - 390) /
    // 2 = 170 is left on each side.
    EXPECT_EQ(c->PictDest(), (TRect{170, 0, 560, 260}));
    EXPECT_EQ(rec->Exif.PixelWidth, 600);
    UPictInfo small = NewPictInfo();
    TPictInfo* p = small.get();
    ASSERT_EQ(c->LoadPicture(Picture(200, 100, "s.jpg"), 0, p), 1);
    // Smaller than the canvas, so it keeps its size: (730 - 200) / 2 = 265 and (260 - 100) / 2 =
    // 80.
    EXPECT_EQ(c->PictDest(), (TRect{265, 80, 465, 180}));
    // painted 1:1 from the view: the picture's corner colour sits at PictDest's
    // corner
    QImage shot = c->Widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 130), QColor(Qt::white));
    // One pixel inside the picture's top left corner, where the gradient's red starts near 0;
    // white around the picture would give 255.
    EXPECT_LT(qAbs(shot.pixelColor(266, 81).red() - 0), 20);
}

TEST_F(MacPict, UnreadableFileShowsNothingAndKeepsANewRecord) {
    auto* c = Add<TMacPict>(0, 0, 200, 200);
    std::string bad = dir / "bad.jpg";
    WriteBytes(bad, std::vector<uint8_t>(10, 0xFF));
    TPictInfo* rec = nullptr;
    EXPECT_EQ(c->LoadPicture(bad, 0, rec), 0);
    // The caller gets a record even when the load fails, so it can use the pointer without testing
    // the result first.
    EXPECT_NE(rec, nullptr);
    EXPECT_EQ(c->PictBitmap(), nullptr);
}

TEST_F(MacPict, MarginIsCopiedNotKept) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    auto margin = std::make_unique<TFlameSpace>(TFlameSpace{20, 0, 20, 0});
    c->SetPictMargin(*margin);
    margin.reset();  // the caller frees its own object
    TPictInfo* rec = nullptr;
    ASSERT_EQ(c->LoadPicture(Picture(800, 600), 0, rec), 1);
    EXPECT_EQ(c->PictMargin(), (TFlameSpace{20, 0, 20, 0}));
    // The side margins leave 360 pixels, which gives 360 * 600 / 800 = 270 in height, centred with
    // (300 - 270) / 2 = 15 above.
    EXPECT_EQ(c->PictDest(), (TRect{20, 15, 380, 285}));
}

TEST_F(MacPict, CropBandKeepsTheFixedRatioAndGoesIntoTheRecord) {
    ShowForm();
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    UPictInfo own = NewPictInfo();
    TPictInfo* rec = own.get();
    ASSERT_EQ(c->LoadPicture(Picture(800, 600), 0, rec), 1);
    c->SetMouseMode(4);
    // The ratio is height divided by width.
    c->SelRatio = 0.5;  // width:height 2:1
    TRect seen, seenScreen;
    int calls = 0;
    c->OnSelectArea = [&](TObject*, TRect& r, TRect& s) { seen = r, seenScreen = s, ++calls; };
    Drag(c->Widget(), QPoint(50, 50), QPoint(250, 250));
    // Reported once for the whole drag, not for each mouse move.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(c->HasSelection);
    // The dragged square is (100, 100, 500, 500) in picture pixels. The width of 400 is kept and
    // the height becomes 400 * 0.5 = 200, so the bottom moves up to 300.
    EXPECT_EQ(c->SelRect, (TRect{100, 100, 500, 300}));
    EXPECT_EQ(seen, (TRect{100, 100, 500, 300}));
    EXPECT_EQ(seenScreen, (TRect{50, 50, 250, 150}));
    EXPECT_EQ(rec->CropRect, (TRect32{100, 100, 500, 300}));
    // The crop is stored together with the picture size it was drawn on, so that it can be scaled
    // to another size later.
    EXPECT_EQ(rec->EditWidth, 800);
    EXPECT_EQ(rec->EditHeight, 600);
    EXPECT_FALSE(rec->EditFlags & 8);  // switched on by the editor, not here

    // moved by the mouse inside it
    Drag(c->Widget(), QPoint(100, 100), QPoint(120, 110));
    // The mouse moved by (20, 10) in the view, which is (40, 20) in the picture; the size stays as
    // it was.
    EXPECT_EQ(rec->CropRect, (TRect32{140, 120, 540, 320}));

    // resized from the corner zone
    Drag(c->Widget(), QPoint(268, 158), QPoint(300, 250));
    EXPECT_EQ(c->SelRect.Left, 140);
    EXPECT_EQ(c->SelRect.Top, 120);
    EXPECT_NEAR(double(c->SelRect.Height()) / c->SelRect.Width(), 0.5, 0.01);

    // switched on, the canvas shows the cut
    rec->EditFlags |= 8;
    // Setting the flag in the record changes nothing on screen by itself; the canvas has to build
    // its picture again.
    c->RefreshPicture();
    ASSERT_TRUE(c->PictBitmap());
    EXPECT_EQ(c->PictBitmap()->Width(), c->SelRect.Width());
}

TEST_F(MacPict, ThinBandClearsTheSelection) {
    ShowForm();
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    UPictInfo own = NewPictInfo();
    own->EditFlags = 0;
    // A crop present before the load gives the thin band something to clear.
    own->CropRect = {10, 10, 300, 300};
    own->EditWidth = 800, own->EditHeight = 600;
    TPictInfo* rec = own.get();
    ASSERT_EQ(c->LoadPicture(Picture(800, 600), 0, rec), 1);
    c->SetMouseMode(4);
    // The press falls outside the old crop, which ends at 150 in the view, so a new band starts
    // instead of a move. It is only 15 view pixels, 30 picture pixels, wide.
    Drag(c->Widget(), QPoint(300, 40), QPoint(315, 240));
    EXPECT_FALSE(c->HasSelection);
    EXPECT_EQ(rec->CropRect, TRect32{});
    // Only the rectangle is emptied; the size it referred to stays.
    EXPECT_EQ(rec->EditWidth, 800);
}

TEST_F(MacPict, MarkedAreasTakeTheAreaRatioAndTheirText) {
    ShowForm();
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    UPictInfo own = NewPictInfo();
    TPictInfo* rec = own.get();
    ASSERT_EQ(c->LoadPicture(Picture(800, 600), 0, rec), 1);
    c->SetMouseMode(3);
    c->SetAreaRatio(0.75);
    Drag(c->Widget(), QPoint(20, 20), QPoint(220, 300));
    ASSERT_EQ(c->Areas().Areas.size(), 1u);
    // Dragged to 400 x 560 picture pixels; the width wins and the height becomes 400 * 0.75 = 300,
    // from 40 to 340.
    EXPECT_EQ(c->Areas().Areas[0].Rect(), (TRect{40, 40, 440, 340}));
    Drag(c->Widget(), QPoint(250, 10), QPoint(350, 200));
    ASSERT_EQ(c->Areas().Areas.size(), 2u);
    // The numbers are hexadecimal: the picture size 320 x 258 is 800 x 600, then comes left, top,
    // right, bottom of each area. 28,28,1B8,154 is (40, 40, 440, 340), and the second area is
    // (500, 20, 700, 170).
    EXPECT_EQ(rec->EditText, "320|258|28,28,1B8,154|1F4,14,2BC,AA");
    // a too small area is not added
    Drag(c->Widget(), QPoint(300, 250), QPoint(305, 255));
    EXPECT_EQ(c->Areas().Areas.size(), 2u);
    // a click on an area selects it (red); the other ones are plain
    Press(c->Widget(), QPoint(50, 50));
    Release(c->Widget(), QPoint(50, 50));
    EXPECT_EQ(c->Areas().Areas.size(), 2u);

    // read back on the next load
    TPictInfo* again = rec;
    // The same record goes in again, so the areas can come back from its text.
    ASSERT_EQ(c->LoadPicture(c->PictFileName(), 0, again), 1);
    EXPECT_EQ(c->Areas().Areas.size(), 2u);
}

TEST_F(MacPict, WheelAndZoomModeChangeTheMagnification) {
    ShowForm();
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    TPictInfo* rec = nullptr;
    ASSERT_EQ(c->LoadPicture(Picture(800, 600), 0, rec), 1);
    c->SetZoomMode(true, false, 100);
    EXPECT_EQ(c->MouseMode(), 2);
    // The magnification asked for, 100, is held at 64.
    EXPECT_DOUBLE_EQ(c->MagRatio(), 64);
    EXPECT_EQ(c->Zoom().ZoomCenter, (TPoint{400, 300}));
    c->SetZoomMode(true, false, 1);  // a second call leaves zoom mode
    EXPECT_EQ(c->MouseMode(), 0);

    c->SetZoomMode(true, false, 1);
    // At 1:1 the view shows 400 x 300 picture pixels around the centre (400, 300).
    EXPECT_EQ(c->Zoom().ZoomSource, (TRect{200, 150, 600, 450}));
    Wheel(c->Widget(), QPoint(200, 150), 120);
    // One wheel notch adds or takes 0.2. The three notches down that follow lead from 1.2 over 1.0
    // and 0.8 to 0.6.
    EXPECT_NEAR(c->MagRatio(), 1.2, 1e-9);
    Wheel(c->Widget(), QPoint(200, 150), -120);
    Wheel(c->Widget(), QPoint(200, 150), -120);
    Wheel(c->Widget(), QPoint(200, 150), -120);
    // the zoomed size is taken up to whole pixels, so the sum drifts a little
    EXPECT_NEAR(c->MagRatio(), 0.6, 0.005);
    EXPECT_FALSE(c->Zoom().ZoomFits);
    // Four more notches from 0.6 would pass zero, so the fitted size of 0.5 takes over.
    for (int i = 0; i < 4; ++i) Wheel(c->Widget(), QPoint(200, 150), -120);
    // below nothing: the whole picture fitted
    EXPECT_NEAR(c->MagRatio(), 0.5, 1e-9);
    EXPECT_TRUE(c->Zoom().ZoomFits);
    EXPECT_EQ(c->Zoom().ZoomSource, (TRect{0, 0, 800, 600}));

    // panning at 1:1 moves the window against the mouse
    c->SetZoomMode(false, false, 1);
    c->SetZoomMode(true, false, 1);
    Drag(c->Widget(), QPoint(200, 150), QPoint(150, 100));
    // The mouse goes 50 left and up, the window 50 right and down; at 1:1 the distances need no
    // scaling.
    EXPECT_EQ(c->Zoom().ZoomSource, (TRect{250, 200, 650, 500}));
}

TEST_F(MacPict, CtrlDragTakesASnapshotOut) {
    ShowForm();
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    TDragRecorder drag;
    c->DragStarter = &drag;
    TPictInfo* rec = nullptr;
    ASSERT_EQ(c->LoadPicture(Picture(800, 500, "walk.jpg"), 0, rec), 1);
    // without a temporary folder nothing is dragged
    Drag(c->Widget(), QPoint(100, 100), QPoint(150, 150), Qt::ControlModifier);
    EXPECT_TRUE(drag.Files.empty());
    c->TempFolder = dir.Path;
    Drag(c->Widget(), QPoint(100, 100), QPoint(150, 150), Qt::ControlModifier);
    ASSERT_EQ(drag.Files.size(), 1u);
    const std::string& f = drag.Files[0];
    // The name starts with the picture's stem and an underscore; what follows is not fixed.
    EXPECT_EQ(f.rfind(dir.Path + "walk_", 0), 0u) << f;
    EXPECT_EQ(f.substr(f.size() - 4), ".jpg");
    int W = 0, H = 0;
    auto b = LoadPictureFitted(f, W, H);
    ASSERT_TRUE(b);
    EXPECT_EQ(W, 400);  // the picture's place in the view
    // 800 x 500 fits the canvas at half size. The snapshot therefore has the size shown, without
    // the white bands above and below.
    EXPECT_EQ(H, 250);
}

// The press that leaves the selection runs pending messages: a close or a load
// arriving then waits until the press is done, so nothing the press uses is
// freed under it.
TEST_F(MacPict, CloseOrLoadDuringThePressWaits) {
    ShowForm();
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    UPictInfo own = NewPictInfo();
    // With this crop in the record, switching to mode 4 finds a selection at (50, 50, 150, 150) in
    // the view. The press at (350, 250) lies outside it and so leaves it.
    own->CropRect = {100, 100, 300, 300};
    own->EditWidth = 800, own->EditHeight = 600;
    TPictInfo* rec = own.get();
    const std::string second = Picture(300, 200, "second.jpg");
    ASSERT_EQ(c->LoadPicture(Picture(800, 600), 0, rec), 1);
    c->SetMouseMode(4);
    ASSERT_TRUE(c->HasSelection);

    bool closedInside = false;
    c->ProcessPending = [&] {
        // Called from inside the press. The picture has to be still there on the next line and
        // gone only when Press returns.
        c->ClearPicture(true);
        closedInside = c->PictBitmap() == nullptr;
    };
    Press(c->Widget(), QPoint(350, 250));
    EXPECT_FALSE(closedInside);
    EXPECT_EQ(c->PictBitmap(), nullptr);  // done once the press ended
    // The rest of the drag reaches a canvas that no longer has a picture and must be borne without
    // one.
    Move(c->Widget(), QPoint(360, 260));
    Release(c->Widget(), QPoint(360, 260));

    rec = own.get();
    ASSERT_EQ(c->LoadPicture(Picture(800, 600, "third.jpg"), 0, rec), 1);
    c->SetMouseMode(4);
    c->ProcessPending = [&] {
        TPictInfo* none = nullptr;
        // Zero means postponed here, not failed: the 300 wide picture is on the canvas by the end
        // of the mouse input.
        EXPECT_EQ(c->LoadPicture(second, 0, none), 0);
    };
    Press(c->Widget(), QPoint(350, 250));
    Release(c->Widget(), QPoint(350, 250));
    ASSERT_TRUE(c->PictBitmap());
    EXPECT_EQ(c->PictBitmap()->Width(), 300);
}

TEST_F(MacPict, LoadPictureForLeavesTheCanvasAlone) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    TPictInfo* rec = nullptr;
    ASSERT_EQ(c->LoadPicture(Picture(800, 600), 0, rec), 1);
    const TRect dest = c->PictDest();
    UPictInfo other = NewPictInfo();
    other->EditFlags = 8;
    // A quarter of a 100 x 100 picture. On the 200 x 200 file the crop doubles, which gives the
    // width of 100 expected below.
    other->CropRect = {0, 0, 50, 50};
    other->EditWidth = 100, other->EditHeight = 100;
    int W = 0, H = 0;
    auto b = c->LoadPictureFor(Picture(200, 200, "other.jpg"), other.get(), "", W, H);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 100);
    EXPECT_EQ(c->PictDest(), dest);
    EXPECT_EQ(c->PictBitmap()->Width(), 800);
}

TEST_F(MacPict, QuarterTurnComposesTheRecordsTurn) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    UPictInfo own = NewPictInfo();
    TPictInfo* rec = own.get();
    ASSERT_EQ(c->LoadPicture(Picture(800, 600), 0, rec), 1);
    int modified = 0;
    c->OnModified = [&](TObject*, TPictInfo*&, TDibBitmap*&) { ++modified; };
    c->QuarterTurn(1);
    // Orientation 1 is no turn, so the record is not reported as modified.
    EXPECT_EQ(modified, 0);
    c->QuarterTurn(8);
    c->QuarterTurn(8);
    EXPECT_EQ(modified, 2);
    // Turns are kept as EXIF orientations: two quarter turns to the left, 8 and 8, make the half
    // turn 3.
    EXPECT_EQ(rec->Rotation, 3);
    EXPECT_EQ(rec->RotAngle, 0);
}

TEST_F(MacPict, LoadTurnsByTheFileAndKeepsTheStoredSize) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    const std::string path = dir / "side.jpg";
    oriented::WriteOrientedJpeg(path, 6, 400, 300);
    UPictInfo own = NewPictInfo();
    // The record asks for no turn of its own, so the upright picture can come only from the file's
    // orientation 6.
    own->Rotation = 1;
    TPictInfo* rec = own.get();
    ASSERT_EQ(c->LoadPicture(path, 0, rec), 1);
    ASSERT_TRUE(c->PictBitmap());
    EXPECT_EQ(c->PictBitmap()->Width(), 300);
    EXPECT_EQ(c->PictBitmap()->Height(), 400);
    EXPECT_TRUE(oriented::Upright(*c->PictBitmap()));
    // The record keeps the size as stored, 400 x 300, although the shown bitmap is 300 x 400.
    EXPECT_EQ(rec->Exif.PixelWidth, 400);
    EXPECT_EQ(rec->Exif.PixelHeight, 300);
}

TEST_F(MacPict, SwitchedOnCropShowsTheMappedPart) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    UPictInfo own = NewPictInfo();
    own->EditFlags = 8;
    own->CropRect = {100, 100, 500, 400};
    own->EditWidth = 1000, own->EditHeight = 800;
    TPictInfo* rec = own.get();
    ASSERT_EQ(c->LoadPicture(Picture(2000, 1600), 0, rec), 1);
    ASSERT_TRUE(c->PictBitmap());
    EXPECT_TRUE(c->Cropped);
    // The crop was drawn on 1000 x 800 and the file is twice that, so it becomes (200, 200, 1000,
    // 800).
    EXPECT_EQ(c->PictBitmap()->Width(), 800);
    EXPECT_EQ(c->PictBitmap()->Height(), 600);
    // the gradient: red = x * 255 / 2000 at the cut's left edge x = 200
    const uint32_t corner = c->PictBitmap()->PixelColor(0, 0);
    EXPECT_NEAR(int(corner & 0xFF), 200 * 255 / 2000, 6);
    // Green follows y in the same way: 200 * 255 / 1600 = 31. The shift binds tighter than the
    // mask, so no brackets are needed.
    EXPECT_NEAR(int(corner >> 8 & 0xFF), 200 * 255 / 1600, 6);
}

TEST_F(MacPict, DropShadowFollowsTheSwitchAndNeedsARecord) {
    auto* c = LoadedCanvas(200, 100);
    ASSERT_TRUE(c->PictBitmap());
    ASSERT_EQ(c->PictDest(), (TRect{100, 100, 300, 200}));
    auto red = [&](int x, int y) { return int(c->ViewBitmap()->PixelColor(x, y) & 0xFF); };
    EXPECT_TRUE(c->PictShadowOn());
    // Three pixels beyond the right edge at 300, and below that three beyond the bottom edge at
    // 200, are darkened. At 20 pixels the shadow has ended.
    EXPECT_LT(red(303, 150), 230);
    EXPECT_LT(red(200, 203), 230);
    EXPECT_EQ(red(320, 150), 255);
    c->SetPictShadowOn(false);
    EXPECT_EQ(red(303, 150), 255);
    EXPECT_EQ(red(200, 203), 255);
    c->SetPictShadowOn(true);
    EXPECT_LT(red(303, 150), 230);
}

TEST_F(MacPict, SaveShownPictureWritesTheShownStage) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    // With no picture loaded there is nothing to write, and the call says so.
    EXPECT_FALSE(c->SaveShownPicture(dir / "none.jpg"));
    UPictInfo own = NewPictInfo();
    TPictInfo* rec = own.get();
    ASSERT_EQ(c->LoadPicture(Picture(800, 600), 0, rec), 1);
    c->QuarterTurn(6);
    const std::string out = dir / "shown.jpg";
    ASSERT_TRUE(c->SaveShownPicture(out));
    // A fresh record brings no turn, so the swapped sides have to be in the saved pixels
    // themselves.
    UPictInfo back = NewPictInfo();
    auto b = LoadPictureByInfo(out, back.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 600);
    EXPECT_EQ(b->Height(), 800);
}

TEST_F(MacPict, LoadEventsByMode) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    std::vector<std::string> events;
    c->OnBeforeLoad = [&](TObject*, TPictInfo* p) {
        events.push_back("before");
        // the record's crop may still be changed here
        p->CropRect = {0, 0, 400, 300};
        p->EditWidth = 800, p->EditHeight = 600;
        p->EditFlags |= 8;
    };
    c->OnAfterLoad = [&](TObject*, TPictInfo*) { events.push_back("after"); };
    c->OnPictShown = [&](TObject*, TPictInfo*, bool) { events.push_back("shown"); };
    const std::string path = Picture(800, 600);
    struct Case {
        int Mode;
        std::vector<std::string> Events;
    };
    // Mode 1 reports the load as done but not as shown, and mode 4 reports neither. The picture is
    // loaded and cropped in all four.
    for (const Case& k : {Case{0, {"before", "shown"}}, Case{1, {"before", "after"}}, Case{2, {"before", "shown"}},
                          Case{4, {"before"}}}) {
        events.clear();
        UPictInfo own = NewPictInfo();
        TPictInfo* rec = own.get();
        ASSERT_EQ(c->LoadPicture(path, k.Mode, rec), 1) << k.Mode;
        EXPECT_EQ(events, k.Events) << k.Mode;
        ASSERT_TRUE(c->PictBitmap());
        EXPECT_EQ(c->PictBitmap()->Width(), 400) << k.Mode;
        // The record is freed at the end of the round, so the canvas lets go of the picture while
        // the record still exists.
        c->ClearPicture(true);
    }
}

TEST_F(MacPict, BandIsTintedOverTheViewWhileDragging) {
    ShowForm();
    auto* c = LoadedCanvas(800, 600);
    ASSERT_TRUE(c->PictBitmap());
    struct Case {
        int Mode;
        bool BlueTint;
    };
    for (Case k : {Case{4, true}, Case{3, false}}) {
        c->SetMouseMode(k.Mode);
        Press(c->Widget(), QPoint(50, 50));
        Move(c->Widget(), QPoint(150, 120));
        // There is no release yet, so the band is still up when the widget is grabbed.
        Move(c->Widget(), QPoint(200, 160));
        const QImage shot = c->Widget()->grab().toImage();
        const QColor inside = shot.pixelColor(120, 100), outside = shot.pixelColor(300, 250);
        // The view bitmap does not hold the band, so it gives the colour beneath the tint for
        // comparison.
        const uint32_t under = c->ViewBitmap()->PixelColor(120, 100);
        const int r = int(under & 0xFF), b = int(under >> 16 & 0xFF);
        if (k.BlueTint) {
            EXPECT_GT(inside.blue(), b + 60) << k.Mode;
        } else {
            EXPECT_GT(inside.red(), r + 30) << k.Mode;
        }
        const uint32_t away = c->ViewBitmap()->PixelColor(300, 250);
        EXPECT_NEAR(outside.red(), int(away & 0xFF), 1) << k.Mode;
        // the outline runs along the band's edge
        const QColor edge = shot.pixelColor(120, 50);
        EXPECT_EQ(edge, k.BlueTint ? QColor(Qt::blue) : QColor(Qt::red)) << k.Mode;
        // Ends the band so that the next mode starts without a drag under way.
        Release(c->Widget(), QPoint(200, 160));
    }
}

TEST_F(MacPict, FileDatesStandInForAMissingShootingTime) {
    // A RAW picture reads no EXIF on the way in: the record's dates come from the file.
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    c->RawLoader = [&](const std::string&, uint8_t, TPictInfo*, const std::string&) { return Filled(200, 100, clRed); };
    const std::string path = dir / "shot.nef";
    WriteBytes(path, std::vector<uint8_t>(5000, 0x42));
    // 400 days back, so that a date taken from the clock instead of the file would not match.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(24 * 400));
    uint32_t created = 0, written = 0;
    int64_t size = 0;
    ASSERT_TRUE(GetFileDatesAndSize(path, created, written, size));
    // A creation date of 0 would look the same as a missing one and make the first case prove
    // nothing.
    ASSERT_NE(created, 0u);
    struct Case {
        uint32_t Shot;
        bool FromFile;
    } cases[] = {{0, true}, {0x5A2B3C4D, false}};
    for (const Case& k : cases) {
        UPictInfo own = NewPictInfo();
        own->ShotDate = k.Shot;
        TPictInfo* p = own.get();
        ASSERT_EQ(c->LoadPicture(path, 0, p), 1);
        if (k.FromFile) {
            EXPECT_EQ(p->ShotDate, created);
            EXPECT_EQ(p->FileDate, written);
            EXPECT_EQ(p->FileSize, 5000);
        } else {
            EXPECT_EQ(p->ShotDate, k.Shot);
            // A record that has its shooting time takes no date from the file, not even the file
            // date, which stays 0.
            EXPECT_EQ(p->FileDate, 0u);
            // A RAW picture's module gives the date but no size: the size is the file's all the same.
            EXPECT_EQ(p->FileSize, 5000);
        }
        // the texts shown are made from the record as completed
        EXPECT_EQ(c->SizeText + " " + c->DateText, FormatPictSizeAndDate(*p));
    }
}

TEST_F(MacPict, FrameShadowLiesJustInsideTheViewAndOverThePicture) {
    // a picture filling the view, so the frame falls on it too
    auto* c = LoadedCanvas(400, 300);
    ASSERT_EQ(c->PictDest(), (TRect{0, 0, 400, 300}));
    // The sum of the three channels, 0 to 765, as a simple measure of brightness.
    auto grey = [&](int x, int y) {
        const uint32_t v = c->ViewBitmap()->PixelColor(x, y);
        return int(v & 0xFF) + int(v >> 8 & 0xFF) + int(v >> 16 & 0xFF);
    };
    // The same file without decoration. The gradient differs from point to point, so each view
    // pixel is compared with its own original; at 1:1 the coordinates are the same.
    auto plain = LoadPictureFileBitmap(dir / "p.jpg");
    ASSERT_TRUE(plain);
    auto plainGrey = [&](int x, int y) {
        const uint32_t v = plain->PixelColor(x, y);
        return int(v & 0xFF) + int(v >> 8 & 0xFF) + int(v >> 16 & 0xFF);
    };
    // One point near the middle of each side, one pixel in from the edge.
    for (auto [x, y] : {std::pair{1, 150}, {398, 150}, {200, 1}, {200, 298}})
        EXPECT_LT(grey(x, y), plainGrey(x, y) - 30) << x << "," << y;
    // the middle is the picture as it is
    EXPECT_NEAR(grey(200, 150), plainGrey(200, 150), 12);
}

TEST_F(MacPict, AssignedPictureIsLaidOutAndDecorated) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    c->SetInnerShadowOn(true);
    TPicture picture(Filled(200, 100, clWhite));
    c->AssignPicture(&picture);
    ASSERT_TRUE(c->PictBitmap());
    // PictRect is in the picture's own pixels, PictDest in the view's.
    EXPECT_EQ(c->PictRect(), (TRect{0, 0, 200, 100}));
    EXPECT_EQ(c->PictDest(), (TRect{100, 100, 300, 200}));
    // the inner shadow darkens the edges of the shown picture, not its middle
    EXPECT_LT(int(c->PictBitmap()->PixelColor(0, 50) & 0xFF), 200);
    EXPECT_EQ(c->PictBitmap()->PixelColor(100, 50), uint32_t(clWhite));
    // and the view shows it 1:1 at its place
    EXPECT_EQ(c->ViewBitmap()->PixelColor(200, 150), uint32_t(clWhite));
    EXPECT_LT(int(c->ViewBitmap()->PixelColor(100, 150) & 0xFF), 200);
    // an empty picture shows nothing
    TPicture empty;
    c->AssignPicture(&empty);
    EXPECT_EQ(c->PictBitmap(), nullptr);
}

TEST_F(MacPict, SharedViewReceivesTheComposedViewInItsWindow) {
    auto* c = LoadedCanvas(200, 100);
    ASSERT_EQ(c->PictDest(), (TRect{100, 100, 300, 200}));
    const uint32_t pictureMiddle = c->ViewBitmap()->PixelColor(200, 150);
    // A colour that neither the picture nor the background has, so untouched pixels can be
    // recognised.
    auto shared = Filled(600, 500, clFuchsia);
    // The window is as large as the canvas and starts at (150, 120), which is added to each view
    // point below.
    c->ShareViewBitmap(shared.get(), TRect{150, 120, 550, 420}, 3);
    EXPECT_EQ(c->ShareTag(), 3);
    EXPECT_TRUE(c->SharedView());
    // the picture at its place in the window, the base colour around it, the rest untouched
    EXPECT_EQ(shared->PixelColor(150 + 200, 120 + 150), pictureMiddle);
    EXPECT_EQ(shared->PixelColor(150 + 60, 120 + 150), uint32_t(clWhite));
    EXPECT_EQ(shared->PixelColor(100, 100), uint32_t(clFuchsia));
    // Ten pixels right of the window's edge at 550.
    EXPECT_EQ(shared->PixelColor(560, 300), uint32_t(clFuchsia));
    // every new composition reaches it: a quarter turn puts the picture upright on its side
    c->QuarterTurn(8);
    ASSERT_EQ(c->PictDest(), (TRect{150, 50, 250, 250}));
    // View point (120, 150) was on the picture before the turn, so white here shows that the old
    // composition was wiped. Point (200, 60) was above the picture then and is on it now.
    EXPECT_EQ(shared->PixelColor(150 + 120, 120 + 150), uint32_t(clWhite));
    EXPECT_NE(shared->PixelColor(150 + 200, 120 + 60), uint32_t(clWhite));
    // and the control still paints its own view 1:1
    QImage shot = c->Widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(120, 150), QColor(Qt::white));
}

namespace {
// A camera picture 300 x 200 as stored, shown upright turned right (EXIF 6), with a comment,
// an edit mark (half turn, crop, tone) and a real thumbnail in its EXIF; rec becomes a record for
// it that nothing has read yet.
std::string CameraPicture(const std::string& path, UPictInfo& rec) {
    rec = NewPictInfo();
    // Marks the record as never read, which decides whether a load takes over the file's comment
    // and edits.
    rec->Exif.Kind = pkJpegUnread;
    auto stored = oriented::StoredPicture(6, 300, 200);
    TDibBitmap small(40, 30, 24);
    ExifFixture f = ExifFixture::Camera(false);
    f.Thumb = BitmapToJpegBlock(&small, 80);
    // The length is given because the text holds zero bytes and would end at the first one. EXIF
    // user comments begin with such an eight byte character code.
    const std::string comment = std::string("ASCII\0\0\0", 8) + "from the camera";
    f.Exif.push_back(f.Undefined(37510, std::vector<uint8_t>(comment.begin(), comment.end())));
    // Fields end in \x19. The literals are split because a hex escape swallows every hex digit
    // that follows: "\x19" run together with "0" or "8" would be read as one longer number. The
    // first and third fields are read back as Rotation 3 and EditFlags 8, and the tone text comes
    // last but for an empty field.
    const std::string mark = "@@TVRL0100" + std::string("3\x19") +
        "0\x19"
        "8\x19"
        "12\x19"
        "1F4\x19"
        "3E8\x19"
        "A\x19"
        "B\x19"
        "C\x19"
        "D\x19"
        "tone\x19"
        "\x19"
        "";
    f.Exif.push_back(f.Undefined(37500, std::vector<uint8_t>(mark.begin(), mark.end())));
    WriteBytes(path, f.Into(BitmapToJpegBlock(stored.get(), 92)));
    return path;
}
}  // namespace

TEST_F(MacPict, OpeningAReadRecordKeepsItsCommentEditsAndThumbnail) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    UPictInfo own;
    const std::string path = CameraPicture(dir / "camera.jpg", own);
    TPictInfo* p = own.get();
    ReadPictExif(path, *p, false);  // as the list reads it once
    ASSERT_EQ(p->Exif.Kind, pkJpegExif);
    // The half turn comes from the edit mark; the file's own orientation is 6.
    ASSERT_EQ(p->Rotation, 3);
    // What the user made of it since.
    p->Comment =
        "https://trip.example/lake\x17"
        "typed\x05"
        "words";
    // Seven bytes with JPEG start and end markers, enough to tell this thumbnail from the real one
    // in the file.
    p->Thumb = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
    p->ThumbSize = 7;
    // Each value from here on differs from what the file's mark says, so a second reading of the
    // mark would show up in the checks below.
    p->Rotation = 1;
    p->EditFlags = 0;
    p->CropRect = TRect32{};
    p->ToneText.clear();
    // Copied before the load, since comparing the record with itself afterwards would prove
    // nothing.
    const std::vector<uint8_t> thumb = p->Thumb;
    ASSERT_EQ(c->LoadPicture(path, 0, p), 1);
    EXPECT_EQ(p->Comment,
              "https://trip.example/lake\x17"
              "typed\x05"
              "words");
    EXPECT_EQ(p->Thumb, thumb);
    EXPECT_EQ(p->Rotation, 1);
    EXPECT_EQ(p->EditFlags, 0);
    EXPECT_EQ(p->CropRect, TRect32{});
    EXPECT_EQ(p->ToneText, "");
    // Shown upright by the file's orientation; the size is the stored one.
    ASSERT_TRUE(c->OrgScan().Bitmap);
    EXPECT_TRUE(oriented::Upright(*c->OrgScan().Bitmap));
    EXPECT_EQ(p->Exif.PixelWidth, 300);
    EXPECT_EQ(p->Exif.PixelHeight, 200);
}

TEST_F(MacPict, OpeningARecordNeverReadTakesTheFilesWordsAndMarksButNotItsThumbnail) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    UPictInfo own;
    const std::string path = CameraPicture(dir / "camera.jpg", own);
    TPictInfo* p = own.get();
    ASSERT_EQ(c->LoadPicture(path, 0, p), 1);
    EXPECT_EQ(p->Exif.Kind, pkJpegExif);
    // The eight byte character code is not part of the text.
    EXPECT_EQ(p->Comment, "from the camera");
    EXPECT_EQ(p->Rotation, 3);
    EXPECT_EQ(p->EditFlags, 8);
    EXPECT_EQ(p->ToneText, "tone");
    // The file does hold a thumbnail, so its absence shows that opening leaves it out on purpose.
    EXPECT_FALSE(p->HasThumb());
}

TEST_F(MacPict, AChangedPictureSizeIsStoredHeldAt16BitsAndMarksTheRecord) {
    auto* c = Add<TMacPict>(0, 0, 400, 300);
    const std::string wide = Picture(40000, 4, "panorama.jpg");
    UPictInfo own = NewPictInfo();
    TPictInfo* p = own.get();
    ASSERT_EQ(c->LoadPicture(wide, 0, p), 1);
    // 40000 does not fit a signed 16 bit value and is held at the largest one, 32767. The height
    // of 4 passes unchanged.
    EXPECT_EQ(p->Exif.PixelWidth, 32767);
    EXPECT_EQ(p->Exif.PixelHeight, 4);
    EXPECT_EQ(p->Edited, 1);
    // The same size again changes nothing.
    p->Edited = 0;
    ASSERT_EQ(c->LoadPicture(wide, 0, p), 1);
    // The size has to be held to 32767 before it is compared with the stored one. Compared as
    // 40000 it would differ each time, and merely opening the picture would mark the record as
    // edited.
    EXPECT_EQ(p->Edited, 0);
}
