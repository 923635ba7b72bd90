// Pictures loaded for the gallery build: upright, cut to the record's crop, the
// same on any thread.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "imaging/core/PictureSave.h"
#include "imaging/tests/OrientedPictures.h"
#include "pictinfo/core/ExifReader.h"
#include "pictureview/core/PictureFor.h"

namespace {
// Upright, red grows to the right and green downwards, so every corner tells
// where it came from.
uint32_t GradientAt(int x, int y, int uw, int uh) {
    // Dividing by the side less one makes the last column and row reach 255, so both sides must be
    // above 1. Red sits in the low byte, green in the next, and blue stays at 0x64.
    uint32_t r = uint32_t(x * 255 / (uw - 1)), g = uint32_t(y * 255 / (uh - 1));
    return r | g << 8 | 0x64u << 16;
}

// A JPEG stored as a camera does for the EXIF value, showing the gradient
// upright at uw x uh.
std::string WriteGradientJpeg(const TTempDir& d, int value, int uw, int uh) {
    // EXIF values 5 to 8 store the picture with its sides swapped: an upright 2000 x 1600 at value
    // 6 is stored as 1600 x 2000.
    const bool side = value >= 5;
    const int w = side ? uh : uw, h = side ? uw : uh;
    TDibBitmap stored(w, h, 24);
    oriented::TStoredOf at{value, w, h};
    for (int y = 0; y < uh; ++y)
        for (int x = 0; x < uw; ++x) {
            int sx, sy;
            // The loop walks upright places and this gives the stored place of each, so the
            // gradient appears upright only after the EXIF turn is undone.
            at(x, y, sx, sy);
            stored.SetPixelColor(sx, sy, GradientAt(x, y, uw, uh));
        }
    std::vector<uint8_t> jpeg = BitmapToJpegBlock(&stored, 95);
    ExifFixture f;
    // Tag 274 is the EXIF orientation, the one value a loader can learn the turn from.
    f.Ifd0 = {f.Ascii(271, "Maker"), f.Short(274, uint16_t(value))};
    // Value and width make the name unique within one test's directory; two pictures differing
    // just in height would overwrite each other.
    std::string path = d / ("o" + std::to_string(value) + "_" + std::to_string(uw) + ".jpg");
    WriteBytes(path, f.Into(jpeg));
    return path;
}

// The kind comes from the file name and the rest from the file's EXIF, so the orientation in the
// record is the one written by WriteGradientJpeg.
UPictInfo RecordOf(const std::string& path) {
    UPictInfo rec = NewPictInfo();
    rec->Exif.Kind = GetPictKindByName(path);
    ReadPictExif(path, *rec, false);
    return rec;
}

// The rectangle is measured on a picture of refW x refH, not in pixels of the file, so a load has
// to scale it. Bit 8 of EditFlags switches the crop on; without it the rectangle has no effect.
void SetCrop(TPictInfo& rec, TRect32 crop, uint16_t refW, uint16_t refH) {
    rec.EditFlags |= 8;
    rec.CropRect = crop;
    rec.EditWidth = refW;
    rec.EditHeight = refH;
}

::testing::AssertionResult ColourNear(const TDibBitmap& b, int x, int y, uint32_t want) {
    // JPEG is lossy, so each of the three colour bytes may differ by up to 8 from the gradient.
    uint32_t c = b.PixelColor(x, y);
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int(c >> s & 0xFF) - int(want >> s & 0xFF)) > 8)
            return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << std::hex << c << " not " << want;
    return ::testing::AssertionSuccess();
}

// The four corners of b show the upright picture's (l, t) to (r - 1, b - 1).
void ExpectCorners(const TDibBitmap& b, TRect src, int uw, int uh) {
    const int w = b.Width(), h = b.Height();
    EXPECT_TRUE(ColourNear(b, 0, 0, GradientAt(src.Left, src.Top, uw, uh)));
    EXPECT_TRUE(ColourNear(b, w - 1, 0, GradientAt(src.Right - 1, src.Top, uw, uh)));
    EXPECT_TRUE(ColourNear(b, 0, h - 1, GradientAt(src.Left, src.Bottom - 1, uw, uh)));
    EXPECT_TRUE(ColourNear(b, w - 1, h - 1, GradientAt(src.Right - 1, src.Bottom - 1, uw, uh)));
}

std::vector<uint8_t> Bytes(const TDibBitmap& b) {
    std::vector<uint8_t> out;
    // Rows are taken one at a time and cut to 3 bytes a pixel, which keeps the padding of DIB rows
    // out of the comparison. The bitmap must therefore have 24 bits.
    for (int y = 0; y < b.Height(); ++y) out.insert(out.end(), b.ScanLine(y), b.ScanLine(y) + 3 * b.Width());
    return out;
}
}  // namespace

TEST(PictureFor, TurnedRightThenCutByTheRecordsCrop) {
    TTempDir d;
    std::string path = WriteGradientJpeg(d, 6, 2000, 1600);
    UPictInfo rec = RecordOf(path);
    ASSERT_EQ(rec->Exif.Orientation, 6);
    // The reference is half the picture's size, so the crop doubles to {200, 200, 1000, 800},
    // which is 800 x 600. Cutting before the turn would take another part and fail the corner
    // checks.
    SetCrop(*rec, {100, 100, 500, 400}, 1000, 800);
    int W = 0, H = 0;
    auto b = LoadPictureFor(path, rec.get(), "", W, H);
    ASSERT_TRUE(b);
    // W and H went in as 0, meaning no bound, and come back as the size of the whole upright
    // picture, not of the cut.
    EXPECT_EQ(W, 2000);
    EXPECT_EQ(H, 1600);
    ASSERT_EQ(b->Width(), 800);
    ASSERT_EQ(b->Height(), 600);
    ExpectCorners(*b, {200, 200, 1000, 800}, 2000, 1600);
}

TEST(PictureFor, EveryOrientationComesOutUprightAndCut) {
    TTempDir d;
    for (int v = 1; v <= 8; ++v) {
        SCOPED_TRACE("EXIF orientation " + std::to_string(v));
        std::string path = WriteGradientJpeg(d, v, 500, 400);
        UPictInfo rec = RecordOf(path);
        // Here the reference is twice the picture, so the same crop halves to {50, 50, 250, 200}.
        // The expected 200 x 150 cut is the same for all eight orientations because the crop
        // applies to the upright picture.
        SetCrop(*rec, {100, 100, 500, 400}, 1000, 800);
        int W = 0, H = 0;
        auto b = LoadPictureFor(path, rec.get(), "", W, H);
        ASSERT_TRUE(b);
        ASSERT_EQ(b->Width(), 200);
        ASSERT_EQ(b->Height(), 150);
        ExpectCorners(*b, {50, 50, 250, 200}, 500, 400);
    }
}

TEST(PictureFor, UserTurnComposesWithTheFile) {
    TTempDir d;
    std::string path = WriteGradientJpeg(d, 6, 400, 300);
    UPictInfo rec = RecordOf(path);
    rec->Rotation = 8;  // the user turned it right
    int W = 0, H = 0;
    auto b = LoadPictureFor(path, rec.get(), "", W, H);
    ASSERT_TRUE(b);
    // The file's own turn gives 400 x 300, and the record's turn on top of it swaps the sides.
    ASSERT_EQ(b->Width(), 300);
    ASSERT_EQ(b->Height(), 400);
    // the upright picture turned right: its bottom-left corner is now the
    // top-left one
    EXPECT_TRUE(ColourNear(*b, 0, 0, GradientAt(0, 299, 400, 300)));
    EXPECT_TRUE(ColourNear(*b, 299, 399, GradientAt(399, 0, 400, 300)));
}

TEST(PictureFor, BoundShrinksButNeverEnlarges) {
    TTempDir d;
    struct Case {
        int uw, uh, bw, bh, ww, wh;
    } cases[] = {
        {300, 200, 640, 480, 300, 200},  // smaller than the view: as it is
        {800, 600, 400, 400, 400, 300},  // larger: fitted keeping its aspect
    };
    for (const Case& c : cases) {
        std::string path = WriteGradientJpeg(d, 1, c.uw, c.uh);
        UPictInfo rec = RecordOf(path);
        // On the way in W and H are the view to fit. For 800 x 600 in 400 x 400 the width decides:
        // the factor is 0.5 and the result 400 x 300.
        int W = c.bw, H = c.bh;
        auto b = LoadPictureFor(path, rec.get(), "", W, H);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Width(), c.ww);
        EXPECT_EQ(b->Height(), c.wh);
        // Shrinking must not cut anything, so the corners still show the corners of the whole
        // picture.
        ExpectCorners(*b, {0, 0, c.uw, c.uh}, c.uw, c.uh);
    }
}

TEST(PictureFor, CropNeedsItsFlagAndFreeRotationIsIgnored) {
    TTempDir d;
    std::string path = WriteGradientJpeg(d, 1, 400, 300);
    UPictInfo plain = RecordOf(path);
    int W = 0, H = 0;
    auto whole = LoadPictureFor(path, plain.get(), "", W, H);
    ASSERT_TRUE(whole);

    UPictInfo rec = RecordOf(path);
    SetCrop(*rec, {0, 0, 100, 100}, 400, 300);
    // The rectangle and its reference size stay in the record; clearing the bit alone must turn
    // the crop off. The angle set next must leave the bytes unchanged too.
    rec->EditFlags &= ~8;
    rec->RotAngle = 125000;
    // The first load stored the picture's size here. Left in place, it would be taken as a bound
    // by the second load.
    W = H = 0;
    auto b = LoadPictureFor(path, rec.get(), "", W, H);
    ASSERT_TRUE(b);
    EXPECT_EQ(Bytes(*b), Bytes(*whole));
}

TEST(PictureFor, UnreadableOrMissingGivesNothing) {
    TTempDir d;
    std::string bad = d / "bad.jpg";
    WriteBytes(bad, std::vector<uint8_t>(7, 0xFF));
    // Three ways to fail: bytes that are no JPEG, a file that isn't there, and a raw name passed
    // without a loader. Each must give an empty result.
    for (const std::string& path : {bad, d / "missing.jpg", d / "shot.nef"}) {
        UPictInfo rec = NewPictInfo();
        int W = 0, H = 0;
        EXPECT_FALSE(LoadPictureFor(path, rec.get(), "", W, H)) << path;
    }
}

TEST(PictureFor, RawGoesThroughTheOwnersLoaderTurnedAndShrunk) {
    std::string seen;
    uint8_t seenFlag = 0;
    // The loader records what it was called with and hands its bitmap over to the caller. No file
    // exists at the path, so the picture can come from here alone.
    TRawPictLoader loader = [&](const std::string& file, uint8_t flag, TPictInfo*, const std::string&) {
        seen = file;
        seenFlag = flag;
        auto b = std::make_unique<TDibBitmap>(600, 400, 24);
        b->SetPixelColor(0, 0, 0x0000FF);
        return b;
    };
    UPictInfo rec = NewPictInfo();
    rec->Exif.Orientation = 6;
    int W = 200, H = 200;
    auto b = LoadPictureFor("/x/shot.nef", rec.get(), "", W, H, loader);
    EXPECT_EQ(seen, "/x/shot.nef");
    EXPECT_EQ(seenFlag, kRawLoadFlag);
    ASSERT_TRUE(b);
    // Orientation 6 turns 600 x 400 into 400 x 600. Fitting that into 200 x 200 scales by 200 /
    // 600, giving 133 x 200.
    EXPECT_EQ(b->Width(), 133);
    EXPECT_EQ(b->Height(), 200);
    // With a bound given, W and H return the fitted size.
    EXPECT_EQ(W, 133);
    EXPECT_EQ(H, 200);
}

TEST(PictureFor, EightThreadsGiveTheBytesOfOne) {
    TTempDir d;
    // The records come read, as the builder's do from the picture list; each load
    // gets its own copy.
    std::vector<std::string> paths;
    std::vector<UPictInfo> recs;
    for (int v = 1; v <= 8; ++v) {
        paths.push_back(WriteGradientJpeg(d, v, 640, 480));
        recs.push_back(RecordOf(paths.back()));
        SetCrop(*recs.back(), {10, 20, 300, 200}, 320, 240);
    }
    auto load = [&](size_t k) {
        // Loading takes a writable record, so each call works on a copy and the shared records are
        // only read while the threads run.
        TPictInfo rec = *recs[k];
        int W = 0, H = 0;
        auto b = LoadPictureFor(paths[k], &rec, "", W, H);
        return b ? Bytes(*b) : std::vector<uint8_t>{};
    };
    std::vector<std::vector<uint8_t>> one;
    for (size_t k = 0; k < paths.size(); ++k) one.push_back(load(k));
    // A failed load yields an empty vector. Without this check, failures in both the single run
    // and the threads would compare as equal.
    for (const auto& b : one) ASSERT_FALSE(b.empty());

    // One slot per thread is made before the threads start, so each appends to its own vector and
    // no lock is needed.
    std::vector<std::vector<std::vector<uint8_t>>> got(8);
    {
        // The closing brace destroys the jthreads, which joins them. The comparison below must
        // stay outside this block, or it would read results still being written.
        std::vector<std::jthread> threads;
        for (size_t t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                // each thread starts at another picture so that different decodes
                // overlap
                for (size_t i = 0; i < paths.size(); ++i) got[t].push_back(load((i + t) % paths.size()));
            });
    }
    // The index repeats the shifted order of the threads: for thread 3, result 6 belongs to
    // picture (6 + 3) % 8 = 1.
    for (size_t t = 0; t < 8; ++t)
        for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(got[t][i], one[(i + t) % paths.size()]) << t << " " << i;
}

TEST(PictureFor, StorePixelSizeHoldsEachSideAt16BitsAndTellsAChange) {
    struct TCase {
        int W, H;
        int16_t WantW, WantH;
        bool Changed;
    };
    // The record's fields are signed 16-bit, so a plain cast of 40000 would give -25536 and of
    // 70000 would give 4464. Both are held at 32767 instead. Every case starts from a stored 600 x
    // 400.
    const TCase cases[] = {
        {600, 400, 600, 400, false},  // as stored
        {640, 400, 640, 400, true},
        {40000, 30000, 32767, 30000, true},  // a wide panorama keeps its largest value, never a negative one
        {32767, 70000, 32767, 32767, true},
    };
    for (const auto& c : cases) {
        TPictInfo p;
        p.Exif.PixelWidth = 600;
        p.Exif.PixelHeight = 400;
        EXPECT_EQ(StorePixelSize(p, c.W, c.H), c.Changed) << c.W << "x" << c.H;
        EXPECT_EQ(p.Exif.PixelWidth, c.WantW) << c.W;
        EXPECT_EQ(p.Exif.PixelHeight, c.WantH) << c.H;
    }
}

TEST(PictureFor, ReadExifOnceReadsOnlyNeverReadRecordsAndKeepsEdits) {
    TTempDir d;
    ExifFixture f = ExifFixture::Camera(false);
    // The length of 8 is needed because the prefix contains zero bytes; built from the bare
    // literal, the string would end after "ASCII".
    const std::string comment = std::string("ASCII\0\0\0", 8) + "camera words";
    f.Exif.push_back(f.Undefined(37510, std::vector<uint8_t>(comment.begin(), comment.end())));
    // The literal is broken after each \x19 because a hex escape takes every hex digit that
    // follows: "\x190" would be read as one escape.
    const std::string mark = "@@TVRL0100" + std::string("3\x19") +
        "0\x19"
        "8\x19"
        "0\x19"
        "64\x19"
        "64\x19"
        "1\x19"
        "2\x19"
        "3\x19"
        "4\x19"
        "tone\x19"
        "\x19";
    f.Exif.push_back(f.Undefined(37500, std::vector<uint8_t>(mark.begin(), mark.end())));
    const std::string path = d / "camera.jpg";
    WriteBytes(path, f.Jpeg());
    struct TCase {
        const char* Name;
        uint8_t Kind, Edited;
        const char* Comment;
        uint8_t Rotation, WantKind;
    };
    // Only the two kinds that mean "not read yet" take the file's comment and rotation. An edited
    // record keeps its typed comment and rotation 6 but still moves on to pkJpegExif, and a record
    // read before is left as it is.
    const TCase cases[] = {
        {"never read", pkJpegUnread, 0, "camera words", 3, pkJpegExif},
        {"never read, unknown yet", pkUnknownYet, 0, "camera words", 3, pkJpegExif},
        {"never read but edited", pkJpegUnread, 1, "typed", 6, pkJpegExif},
        {"read before", pkJpegExif, 0, "typed", 6, pkJpegExif},
        {"read before, no EXIF", pkJpegNoExif, 1, "typed", 6, pkJpegNoExif},
    };
    for (const auto& c : cases) {
        TPictInfo p;
        p.Exif.Kind = c.Kind;
        p.Edited = c.Edited;
        p.Comment = "typed";
        p.Rotation = 6;
        p.Thumb = {0xFF, 0xD8, 0xFF, 0xD9};
        p.ThumbSize = 4;
        ReadExifOnce(path, p);
        EXPECT_EQ(p.Comment, c.Comment) << c.Name;
        EXPECT_EQ(p.Rotation, c.Rotation) << c.Name;
        EXPECT_EQ(p.Exif.Kind, c.WantKind) << c.Name;
        EXPECT_EQ(p.Thumb, (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9})) << c.Name;  // the record's own
        // This relies on the order of the kind constants: pkUnknownYet must not lie above
        // pkJpegUnread, and both read kinds must. An edited but unread record still gets its Maker
        // filled.
        EXPECT_EQ(p.Exif.Maker.empty(), c.Kind > pkJpegUnread) << c.Name;
    }
}
