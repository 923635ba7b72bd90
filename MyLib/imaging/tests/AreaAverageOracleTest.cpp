// The area average against the plain loop it replaced, bit for bit: photos and the fixtures in
// every orientation, crops and fits, odd and extreme sizes, and rectangle scaling with clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/core/FitRects.h"
#include "base/core/Numbers.h"
#include "imaging/core/BitmapConvert.h"
#include "imaging/core/BmpScan.h"
#include "imaging/core/JpegImage.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/ParallelRows.h"
#include "imaging/core/Resample.h"
#include "imaging/core/ResampleKernels.h"
#include "Fixtures.h"
#include "TestPictures.h"

namespace {

// The reduction as first written, single-threaded: all sums of a destination row grow one source
// row at a time, each adding weight x pixel in double, column after column.
struct TOracleJob {
    // Borrowed pointers to 24-bit rows, one for each of the VH source rows; the bitmap must
    // outlive the job.
    std::vector<const uint8_t*> Rows;
    // Extent of the real source pixels; spans are cut to it.
    int VW = 0, VH = 0;
    // SW x SH is the source rectangle that sets the ratio and OX, OY its origin, which may be
    // negative. DW x DH is the full destination size, even when only a part is computed.
    int SW = 0, SH = 0, OX = 0, OY = 0, DW = 0, DH = 0;
    // The part to compute, half-open and counted from the destination rectangle's own corner.
    int C0 = 0, C1 = 0, R0 = 0, R1 = 0;
    // Returns the address for column C0 of the given destination row, not for column 0.
    std::function<uint8_t*(int row)> Row;
};

// Destination cell j owns the Count[j] entries from Start[j] on in Index and Weight, which all
// cells share.
struct TOracleSpans {
    std::vector<int> Start, Count, Index;
    std::vector<double> Weight;
};

// Cell j covers the source from origin + e * j to origin + e * (j + 1), and each source pixel
// weighs as much as its overlap with that stretch. For 5 pixels into 2, e = 2.5: cell 0 takes
// pixels 0, 1, 2 with about 1, 1 and 0.5, and cell 1 takes pixels 2, 3, 4 with about 0.5, 1 and 1.
TOracleSpans OracleSpans(int srcLen, int first, int last, double e, int origin) {
    TOracleSpans s;
    const double o = origin;
    for (int j = first; j < last; ++j) {
        // The millionth keeps an end that falls exactly on a pixel border out of the next pixel:
        // at e = 2, cell 0 ends at 1.999999 and takes pixels 0 and 1, not 2. It also makes the
        // last weight slightly smaller, so changing it changes the sums.
        double r = o + e * j, m = o + e * (j + 1) - 0.000001;
        // Pixels outside the source are left out. A cell wholly outside gets lo > hi and so a
        // count of 0.
        int lo = std::max(static_cast<int>(std::floor(r)), 0),
            hi = std::min(static_cast<int>(std::floor(m)), srcLen - 1);
        s.Start.push_back(static_cast<int>(s.Index.size()));
        for (int l = lo; l <= hi; ++l) {
            s.Index.push_back(l);
            s.Weight.push_back(std::min(l + 1.0, m) - std::max(static_cast<double>(l), r));
        }
        s.Count.push_back(static_cast<int>(s.Index.size()) - s.Start.back());
    }
    return s;
}

// Clamps in 64 bits before the narrowing cast, which would otherwise turn 256 into 0.
uint8_t OracleByte(double v) {
    int64_t r = Round(v);
    return static_cast<uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
}

// Builds the column and row spans once, then for each destination row clears the sums, adds the
// source rows of its span and divides by the cell area. Floating-point sums depend on their order,
// so a reordered loop could stop matching bit for bit.
void OracleAreaAverage(const TOracleJob& job) {
    const int w = job.SW, h = job.SH, W = job.DW, H = job.DH, n = job.C1 - job.C0;
    double ey = static_cast<double>(h) / H, ex = static_cast<double>(w) / W;
    // The source area of one cell, passed through float: 641 x 479 into 3 x 2 gives 307039 / 6 =
    // 51173.1667, which float holds as 51173.16796875. A plain double would change the quotients.
    // Cells that hang over the source's edge are still divided by the full area, so they come out
    // darker.
    const double D = static_cast<float>(static_cast<double>(static_cast<int64_t>(w) * h) / W / H);
    TOracleSpans cols = OracleSpans(job.VW, job.C0, job.C1, ex, job.OX);
    TOracleSpans rows = OracleSpans(job.VH, job.R0, job.R1, ey, job.OY);
    std::vector<double> acc(static_cast<size_t>(n) * 3);
    for (int i = 0; i < job.R1 - job.R0; ++i) {
        std::fill(acc.begin(), acc.end(), 0.0);
        int rs = rows.Start[static_cast<size_t>(i)], rc = rows.Count[static_cast<size_t>(i)];
        for (int k = rs; k < rs + rc; ++k) {
            const uint8_t* row = job.Rows[static_cast<size_t>(rows.Index[static_cast<size_t>(k)])];
            double wy = rows.Weight[static_cast<size_t>(k)];
            double* a = acc.data();
            for (int j = 0; j < n; ++j, a += 3) {
                int cs = cols.Start[static_cast<size_t>(j)], cc = cols.Count[static_cast<size_t>(j)];
                // A cell with no source pixels keeps sums of 0 and comes out black. Its Start may
                // equal the size of Index, so the lookup below must not run for it.
                if (cc == 0) continue;
                const double* wx = cols.Weight.data() + cs;
                // Indices within a span are consecutive, so one start address and steps of 3 bytes
                // reach them all.
                const uint8_t* p = row + 3 * cols.Index[static_cast<size_t>(cs)];
                double s0 = a[0], s1 = a[1], s2 = a[2];
                for (int l = 0; l < cc; ++l, p += 3) {
                    double wgt = wx[l] * wy;
                    s0 += wgt * p[0];
                    s1 += wgt * p[1];
                    s2 += wgt * p[2];
                }
                a[0] = s0;
                a[1] = s1;
                a[2] = s2;
            }
        }
        uint8_t* d = job.Row(job.R0 + i);
        for (size_t c = 0; c < acc.size(); ++c) d[c] = OracleByte(acc[c] / D);
    }
}

// The oracle's picture of rectangle r of a 24-bit source, resampled to W x H.
std::unique_ptr<TDibBitmap> OracleRect(const TDibBitmap& s, TRect r, int W, int H) {
    TRect all{0, 0, s.Width(), s.Height()};
    if (!IntersectRects(r, all, r)) return nullptr;
    TOracleJob j;
    // The row pointers below begin at the rectangle's left edge, so the rectangle counts as the
    // whole source and OX, OY stay 0.
    j.VW = j.SW = r.Width();
    j.VH = j.SH = r.Height();
    for (int y = r.Top; y < r.Bottom; ++y) j.Rows.push_back(s.ScanLine(y) + 3 * r.Left);
    auto out = std::make_unique<TDibBitmap>(W, H, 24);
    j.DW = j.C1 = W;
    j.DH = j.R1 = H;
    j.Row = [&](int i) { return out->ScanLine(i); };
    OracleAreaAverage(j);
    return out;
}

// Where the crop-or-fit road takes the area average (both sides shrink), the oracle's result; else nil.
std::unique_ptr<TDibBitmap> OracleCropOrFit(const TDibBitmap& s, int W, int H, bool crop) {
    TRect r{0, 0, s.Width(), s.Height()};
    if (crop) {
        r = CoverCropSource(s.Width(), s.Height(), W, H).Crop;
        TRect all{0, 0, s.Width(), s.Height()};
        IntersectRects(r, all, r);
    } else {
        // Fit mode replaces the box by the size the picture shrinks to and keeps the whole picture
        // as source.
        TSize f = ShrunkSize(s.Width(), s.Height(), W, H);
        W = f.cx;
        H = f.cy;
    }
    // Both sides must become strictly smaller, so a 1 x 1 source never qualifies. Callers take
    // null as a case to skip or to check another way.
    if (W <= 0 || H <= 0 || W >= r.Width() || H >= r.Height()) return nullptr;
    return OracleRect(s, r, W, H);
}

std::string Describe(const TDibBitmap& s, int W, int H, bool crop) {
    return std::to_string(s.Width()) + "x" + std::to_string(s.Height()) + " -> " + std::to_string(W) + "x" +
        std::to_string(H) + (crop ? " crop" : " fit");
}

// Sizes the gallery asks of a photo: photo and thumbnail boxes, odd ones and the extremes.
const std::vector<TSize>& Boxes() {
    static const std::vector<TSize> b = {{640, 480}, {480, 640}, {100, 100}, {120, 90},  {1, 1},
                                         {1, 7},     {7, 1},     {33, 17},   {799, 601}, {2, 3}};
    return b;
}

// Every box in both fit modes; the count of cases that reached the area average.
int CompareCropAndFit(const TDibBitmap& s, const std::string& what) {
    int compared = 0;
    for (const TSize& box : Boxes())
        for (bool crop : {false, true}) {
            std::unique_ptr<TDibBitmap> want = OracleCropOrFit(s, box.cx, box.cy, crop);
            if (!want) continue;
            std::unique_ptr<TDibBitmap> got = SizeBitmapCropOrFit(&s, box.cx, box.cy, crop);
            // An ASSERT cannot stand in a function that returns int, so the failure is recorded by
            // hand and the loop goes on without touching the null picture.
            if (!got) {
                ADD_FAILURE() << "no picture: " << what << " " << Describe(s, box.cx, box.cy, crop);
                continue;
            }
            EXPECT_TRUE(SamePixels(*got, *want)) << what << " " << Describe(s, box.cx, box.cy, crop);
            ++compared;
        }
    return compared;
}

std::unique_ptr<TDibBitmap> Decoded(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    return DecodeJpeg(bytes.data(), bytes.size());
}

}  // namespace

TEST(AreaAverageOracle, PhotosInEveryOrientationCroppedAndFitted) {
    int compared = 0;
    for (const char* name : {"1_lake.jpg", "3_tulips.jpg", "6_harbour.jpg"}) {
        std::unique_ptr<TDibBitmap> photo = Decoded(std::string(TOVAREL_SOURCE_DIR) + "/resources/photo/" + name);
        ASSERT_TRUE(photo) << name;
        for (int exif = 1; exif <= 8; ++exif) {
            std::unique_ptr<TDibBitmap> o = OrientBitmapExif(photo.get(), exif);
            ASSERT_TRUE(o) << name << " " << exif;
            compared += CompareCropAndFit(*o, std::string(name) + " orientation " + std::to_string(exif));
        }
    }
    // Ten boxes in two modes make at most 20 cases a picture, so 3 photos in 8 orientations give
    // up to 480. The bound catches a run that passes because too many cases were skipped.
    EXPECT_GT(compared, 300);
}

TEST(AreaAverageOracle, FixturePicturesAndAnEnlargedCopy) {
    std::unique_ptr<TDibBitmap> p = Decoded(FixturePath("p.jpg"));
    ASSERT_TRUE(p);
    // The 8 x 6 fixture shrinks only to the smallest boxes; its enlarged copy to all of them.
    std::unique_ptr<TDibBitmap> big = ResampleBitmap24(p.get(), 1603, 1201);
    ASSERT_TRUE(big);
    int compared = 0;
    for (int exif = 1; exif <= 8; ++exif) {
        compared += CompareCropAndFit(*OrientBitmapExif(p.get(), exif), "p.jpg " + std::to_string(exif));
        compared += CompareCropAndFit(*OrientBitmapExif(big.get(), exif), "enlarged " + std::to_string(exif));
    }
    EXPECT_GT(compared, 100);
}

namespace {

// Pattern pictures of odd and extreme sizes through the reduction, against the oracle.
void CompareOddAndExtremeSizes() {
    struct Case {
        int w, h, W, H;
    };
    const Case cases[] = {
        {1, 1, 1, 1},
        {2, 1, 1, 1},
        {1, 2, 1, 1},
        {2, 2, 1, 1},
        {3, 5, 2, 3},
        {7, 7, 3, 3},
        {1, 9, 1, 4},
        {9, 1, 4, 1},
        {13, 11, 12, 10},
        {13, 11, 1, 10},
        {17, 5, 16, 5},
        {641, 479, 3, 2},
        {641, 479, 640, 478},
        {1001, 3, 7, 1},
        {3, 1001, 1, 7},
        {4000, 3000, 800, 600},
        {3000, 4000, 599, 799},
        {7000, 5000, 640, 457},
        {7000, 5000, 6999, 4999},
        {5, 3, 9, 7},
        {4, 4, 7, 3},  // enlargements through the same reduction
    };
    // Each case gets its own seed, the same in each run.
    uint32_t seed = 3;
    for (const Case& c : cases) {
        std::unique_ptr<TDibBitmap> s = PatternBitmap(c.w, c.h, seed++);
        std::unique_ptr<TDibBitmap> got = ResizeBitmapAreaAverage(s.get(), c.W, c.H);
        // Equal sizes are expected to come back as a copy, without averaging; 1 x 1 into 1 x 1 is
        // that case.
        std::unique_ptr<TDibBitmap> want =
            (c.w == c.W && c.h == c.H) ? CloneBitmap(s.get()) : OracleRect(*s, TRect{0, 0, c.w, c.h}, c.W, c.H);
        ASSERT_TRUE(got && want) << Describe(*s, c.W, c.H, false);
        EXPECT_TRUE(SamePixels(*got, *want)) << Describe(*s, c.W, c.H, false);
    }
}

}  // namespace

TEST(AreaAverageOracle, OddAndExtremeSizesEveryRatio) { CompareOddAndExtremeSizes(); }

// The kernels of a processor without wide vectors give the same pixels.
TEST(AreaAverageOracle, PlainKernelsToo) {
    // The switch stays set after the call. The destructor turns it back even when an ASSERT leaves
    // the test early; otherwise later tests would run on the plain kernels.
    struct TPlain {
        TPlain() { AreaAverageUsePlainKernels(true); }
        ~TPlain() { AreaAverageUsePlainKernels(false); }
    } plain;
    CompareOddAndExtremeSizes();
    std::unique_ptr<TDibBitmap> photo = Decoded(std::string(TOVAREL_SOURCE_DIR) + "/resources/photo/6_harbour.jpg");
    ASSERT_TRUE(photo);
    EXPECT_GT(CompareCropAndFit(*OrientBitmapExif(photo.get(), 6), "6_harbour.jpg turned"), 10);
}

TEST(AreaAverageOracle, OddSourcesThroughCropAndFit) {
    for (TSize s : {TSize{1, 1}, TSize{2, 1}, TSize{1, 3}, TSize{5, 5}, TSize{37, 23}, TSize{101, 7}, TSize{7, 101},
                    TSize{1279, 961}, TSize{7000, 5000}}) {
        std::unique_ptr<TDibBitmap> b = PatternBitmap(s.cx, s.cy, static_cast<uint32_t>(s.cx + s.cy));
        // The count is ignored, since a source such as 1 x 1 has no case that reaches the area
        // average.
        CompareCropAndFit(*b, "pattern");
    }
}

TEST(AreaAverageOracle, RectangleScalingWithClipsAndOriginsOutside) {
    std::unique_ptr<TDibBitmap> src = PatternBitmap(301, 203, 11);
    struct Case {
        TRect sr, dr, clip;
    };
    const Case cases[] = {
        {{0, 0, 301, 203}, {0, 0, 100, 70}, {0, 0, 500, 500}},
        {{17, 9, 250, 190}, {5, 3, 88, 51}, {0, 0, 500, 500}},
        {{17, 9, 250, 190}, {5, 3, 88, 51}, {20, 10, 61, 40}},    // a window of the destination
        {{-20, -7, 280, 150}, {0, 0, 97, 61}, {0, 0, 500, 500}},  // the source rectangle leaves the bitmap
        {{250, 150, 320, 230}, {60, 30, 71, 39}, {0, 0, 500, 500}},
        {{0, 0, 301, 203}, {-30, -10, 90, 70}, {0, 0, 500, 500}},  // the destination leaves its bitmap
        {{3, 3, 4, 5}, {0, 0, 3, 2}, {0, 0, 500, 500}},            // one column, two rows into more
    };
    for (const Case& c : cases) {
        // Both bitmaps are made alike and compared whole, so a pixel changed outside the clip
        // fails too.
        auto got = std::make_unique<TDibBitmap>(120, 80, 24);
        auto want = std::make_unique<TDibBitmap>(120, 80, 24);
        TBmpScan s, d;
        AttachScanGraphic(s, src.get());
        AttachScanGraphic(d, got.get());
        ScaleScanRectAreaAverage(s, d, c.sr, c.dr, c.clip);

        TRect area, a;
        // The area drawn is what bitmap, destination rectangle and clip share. In the third case
        // that is {20, 10, 61, 40}; less the corner (5, 3) this gives columns 15 to 56 and rows 7
        // to 37.
        ASSERT_TRUE(IntersectRects(TRect{0, 0, 120, 80}, c.dr, a) && IntersectRects(c.clip, a, area));
        TOracleJob j;
        j.VW = src->Width();
        j.VH = src->Height();
        for (int y = 0; y < src->Height(); ++y) j.Rows.push_back(src->ScanLine(y));
        j.SW = c.sr.Width();
        j.SH = c.sr.Height();
        // The origin can lie outside the bitmap: with Left = -20 and 300 columns into 97, a cell
        // is about 3.09 wide, so cells 0 to 5 end before pixel 0 and stay black.
        j.OX = c.sr.Left;
        j.OY = c.sr.Top;
        j.DW = c.dr.Width();
        j.DH = c.dr.Height();
        j.C0 = area.Left - c.dr.Left;
        j.C1 = area.Right - c.dr.Left;
        j.R0 = area.Top - c.dr.Top;
        j.R1 = area.Bottom - c.dr.Top;
        // Adding c.dr.Top turns the rectangle's row into the bitmap's row, and the address starts
        // at area.Left, where column C0 belongs.
        j.Row = [&](int i) { return want->ScanLine(c.dr.Top + i) + 3 * area.Left; };
        OracleAreaAverage(j);
        EXPECT_TRUE(SamePixels(*got, *want)) << c.sr.Left << "," << c.sr.Top << " " << c.dr.Left << "," << c.dr.Top;
    }
}

namespace {

// Every box in both fit modes asked at once, on a thread that takes its rows alone (where the
// reductions go down the rows together), against the oracle or, off the area average's road,
// the one-size call; the count of cases that reached the area average.
int CompareAllAtOnce(const TDibBitmap& s, const std::string& what) {
    TSerialRows serial;
    std::vector<TCropOrFit> sizes;
    for (const TSize& box : Boxes())
        for (bool crop : {false, true}) sizes.push_back({box.cx, box.cy, crop});
    const std::vector<std::unique_ptr<TDibBitmap>> got = SizeBitmapCropOrFitAll(&s, sizes);
    EXPECT_EQ(got.size(), sizes.size());
    int compared = 0;
    // A wrong count is already reported above; the second bound keeps the loop from reading past
    // the end of got.
    for (size_t i = 0; i < sizes.size() && i < got.size(); ++i) {
        const TCropOrFit& c = sizes[i];
        // The oracle reads 24-bit rows.
        std::unique_ptr<TDibBitmap> want = s.BitCount() == 24 ? OracleCropOrFit(s, c.W, c.H, c.Crop) : nullptr;
        if (want) ++compared;
        else want = SizeBitmapCropOrFit(&s, c.W, c.H, c.Crop);
        EXPECT_EQ(!got[i], !want) << what << " " << Describe(s, c.W, c.H, c.Crop);
        if (want && got[i]) {
            EXPECT_TRUE(SamePixels(*got[i], *want)) << what << " " << Describe(s, c.W, c.H, c.Crop);
        }
    }
    return compared;
}

}  // namespace

TEST(AreaAverageOracle, AllSizesAtOnceMatchEachMadeAlone) {
    int compared = 0;
    for (const char* name : {"1_lake.jpg", "6_harbour.jpg"}) {
        std::unique_ptr<TDibBitmap> photo = Decoded(std::string(TOVAREL_SOURCE_DIR) + "/resources/photo/" + name);
        ASSERT_TRUE(photo) << name;
        for (int exif : {1, 6})
            compared += CompareAllAtOnce(*OrientBitmapExif(photo.get(), exif),
                                         std::string(name) + " orientation " + std::to_string(exif));
    }
    for (TSize s : {TSize{1, 1}, TSize{2, 1}, TSize{5, 5}, TSize{37, 23}, TSize{101, 7}, TSize{7, 101},
                    TSize{1279, 961}, TSize{4000, 3000}})
        compared += CompareAllAtOnce(*PatternBitmap(s.cx, s.cy, static_cast<uint32_t>(s.cx * 3 + s.cy)), "pattern");
    // 4 turned photos and 8 patterns with 20 cases each make 240 at most.
    EXPECT_GT(compared, 100);
    // A source of another depth, and the plain kernels, take each size alone: the same pixels.
    std::unique_ptr<TDibBitmap> p32 = PatternBitmap(641, 479, 5);
    p32->SetBitCount(32);
    CompareAllAtOnce(*p32, "32-bit pattern");
    // The checks inside are EXPECTs, which do not return early, so the switch is turned back even
    // after a mismatch.
    AreaAverageUsePlainKernels(true);
    CompareAllAtOnce(*PatternBitmap(641, 479, 6), "plain kernels");
    AreaAverageUsePlainKernels(false);
}
