/*
 * Tests TDibBitmap's memory layout, its depth and size changes, BMP encoding and keyed drawing,
 * and the allocator that supplies its pixel blocks. Rows are top-down, padded to four bytes, and
 * new pixels are white unless NoFill is given. Freed large blocks are kept for reuse, so several
 * tests first release a block and then look at what the next bitmap receives.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "imaging/core/BitmapConvert.h"
#include "imaging/core/BmpCodec.h"
#include "imaging/core/DibBitmap.h"

TEST(DibBitmap, StrideIsFourByteAlignedAndNewPixelsWhite) {
    struct Case {
        int w, bits;
        size_t stride;
    };
    // A row's bits are rounded up to 32: 33 pixels of 1 bit need 33 bits, so 8 bytes, and 5 pixels
    // of 24 bits need 15 bytes, so 16.
    const Case cases[] = {{1, 1, 4},  {33, 1, 8}, {9, 4, 8},   {5, 8, 8},
                          {3, 16, 8}, {1, 24, 4}, {5, 24, 16}, {3, 32, 12}};
    for (const Case& c : cases) {
        TDibBitmap b(c.w, 2, c.bits);
        EXPECT_EQ(b.Stride(), c.stride) << c.w << "x" << c.bits;
        for (int x = 0; x < c.w; ++x) EXPECT_EQ(b.PixelColor(x, 1), 0xFFFFFFu) << c.bits;
    }
}

// The bytes after each row's pixels go into written files: they are zero whatever the heap held,
// with or without the white fill.
TEST(DibBitmap, RowPaddingIsZeroWhenTheBitmapIsMade) {
    struct Case {
        int w, bits;
        size_t used;
    };
    // used counts a partly filled last byte as pixel data: 9 pixels of 4 bits take 4.5 bytes, so
    // 5, and the check starts at byte 5 of the 8.
    const Case cases[] = {{1, 1, 1}, {9, 4, 5}, {5, 8, 5}, {3, 16, 6}, {1, 24, 3}, {5, 24, 15}, {7, 24, 21}};
    for (const Case& c : cases)
        for (bool fill : {true, false}) {
            // Freed blocks of the same size full of other bytes, for the bitmap's block to reuse.
            for (int i = 0; i < 4; ++i) {
                std::unique_ptr<TDibBitmap> dirty = std::make_unique<TDibBitmap>(c.w, 3, c.bits, TDibBitmap::NoFill);
                std::memset(dirty->ScanLine(0), 0xA5, dirty->ByteSize());
            }
            std::unique_ptr<TDibBitmap> b = fill ? std::make_unique<TDibBitmap>(c.w, 3, c.bits)
                                                 : std::make_unique<TDibBitmap>(c.w, 3, c.bits, TDibBitmap::NoFill);
            for (int y = 0; y < 3; ++y)
                for (size_t i = c.used; i < b->Stride(); ++i)
                    EXPECT_EQ(b->ScanLine(y)[i], 0) << c.w << "x" << c.bits << " fill " << fill << " row " << y;
        }
}

TEST(DibBitmap, TheSamePixelsAlwaysGiveTheSameFile) {
    std::vector<std::vector<uint8_t>> files;
    for (uint8_t junk : {0x00, 0x5A, 0xFF}) {
        {
            // The inner scope frees this block before b is made, so b may get the junk back. As
            // b's 20 pixels are then set one by one, just the sixteenth byte of a row could differ
            // between the files.
            TDibBitmap dirty(5, 4, 24, TDibBitmap::NoFill);
            std::memset(dirty.ScanLine(0), junk, dirty.ByteSize());
        }
        TDibBitmap b(5, 4, 24, TDibBitmap::NoFill);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) b.SetPixelColor(x, y, uint32_t(x * 40 + y));
        files.emplace_back();
        b.SaveToMemory(files.back());
    }
    EXPECT_EQ(files[0], files[1]);
    EXPECT_EQ(files[0], files[2]);
}

TEST(DibBitmap, OddDepthGivesDefaultFormat) {
    std::unique_ptr<TDibBitmap> b = NewBitmapOfDepth(7, 3, 12);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->BitCount(), TDibBitmap::DefaultBitCount);
    EXPECT_EQ(b->Width(), 7);
    EXPECT_EQ(b->Height(), 3);
}

TEST(DibBitmap, HugeSizeIsNilNotCrash) {
    EXPECT_FALSE(NewBitmapOfDepth(TDibBitmap::MaxSide + 1, 10, 24));
    // Neither side is over MaxSide here, so it is the total size that must be refused, with a null
    // pointer and not an exception.
    EXPECT_FALSE(NewBitmapOfDepth(TDibBitmap::MaxSide, TDibBitmap::MaxSide, 32));
}

TEST(DibBitmap, RowsAreTopDownBlueGreenRed) {
    TDibBitmap b(2, 2, 24);
    b.SetPixelColor(1, 0, 0x00332211);  // r 0x11, g 0x22, b 0x33
    // Three bytes per pixel, so + 3 is the pixel at x = 1.
    const uint8_t* p = b.ScanLine(0) + 3;
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);
    EXPECT_EQ(b.ScanLine(1), b.Bits() + b.Stride());
}

TEST(DibBitmap, DepthConversionKeepsColours) {
    // Colours every depth holds exactly.
    const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    for (int bits : {4, 16, 32}) {
        TDibBitmap b(6, 1, 24);
        for (int x = 0; x < 6; ++x) b.SetPixelColor(x, 0, colours[x]);
        b.SetBitCount(bits);
        // If the depth had not changed, the colours below would match without any conversion
        // having run.
        ASSERT_EQ(b.BitCount(), bits);
        b.SetBitCount(24);
        for (int x = 0; x < 6; ++x) EXPECT_EQ(b.PixelColor(x, 0), colours[x]) << bits << " @" << x;
    }
}

TEST(DibBitmap, SetSizeKeepsTopLeftAndWhitensTheRest) {
    TDibBitmap b(2, 2, 24);
    b.SetPixelColor(0, 0, 0x123456);
    b.SetPixelColor(1, 1, 0x654321);
    // Growing to three columns adds a white one, and shrinking to one row drops the pixel set at
    // (1, 1).
    b.SetSize(3, 1);
    EXPECT_EQ(b.PixelColor(0, 0), 0x123456u);
    EXPECT_EQ(b.PixelColor(2, 0), 0xFFFFFFu);
    EXPECT_EQ(b.Height(), 1);
}

TEST(DibBitmap, BmpRoundTripEveryDepth) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        TDibBitmap b(5, 3, bits);
        // Black at two opposite corners shows up a picture read back upside down or mirrored, and
        // black and white fit even the 1-bit depth.
        b.SetPixelColor(0, 0, 0x000000);
        b.SetPixelColor(4, 2, 0x000000);
        std::vector<uint8_t> data;
        EncodeBmp(b, data);
        std::unique_ptr<TDibBitmap> r = DecodeBmp(data.data(), data.size());
        ASSERT_EQ(r->BitCount(), bits);
        EXPECT_EQ(r->PixelColor(0, 0), 0u) << bits;
        EXPECT_EQ(r->PixelColor(4, 2), 0u) << bits;
        EXPECT_EQ(r->PixelColor(1, 1), 0xFFFFFFu) << bits;
    }
}

TEST(DibBitmap, DrawCompositesKeyedBitmapOverTarget) {
    TDibBitmap src(2, 1, 24);
    src.SetPixelColor(0, 0, 0x0000FF);
    src.SetPixelColor(1, 0, 0x00FF00);
    src.SetTransparent(true);
    src.SetTransparentColor(0x00FF00);
    TDibBitmap dst(3, 1, 24);
    dst.SetPixelColor(2, 0, 0x111111);
    // Drawn at x = 1, the red pixel lands on column 1 and the green key colour falls on column 2,
    // which therefore keeps 0x111111.
    src.Draw(dst, 1, 0);
    EXPECT_EQ(dst.PixelColor(0, 0), 0xFFFFFFu);
    EXPECT_EQ(dst.PixelColor(1, 0), 0x0000FFu);
    EXPECT_EQ(dst.PixelColor(2, 0), 0x111111u);
}

TEST(DibBitmap, LargeBlocksAreReusedOnlyWhenTheyFit) {
    const size_t mb = size_t(1) << 20;
    const void* first = nullptr;
    {
        // The inner scope returns the block before the second bitmap asks for the same size: 2000
        // * 3 * 1500 = 9,000,000 bytes.
        TDibBitmap a(2000, 1500, 24, TDibBitmap::NoFill);  // about 9 MB
        first = a.Bits();
    }
    TDibBitmap same(2000, 1500, 24, TDibBitmap::NoFill);
    EXPECT_EQ(static_cast<const void*>(same.Bits()), first);  // the freed block comes back
    uint8_t* small = AllocateBlock(8 * mb);
    ReleaseBlock(small);
    // A larger request never gets the smaller spare; a much smaller one does not hold a big block.
    uint8_t* big = AllocateBlock(32 * mb);
    EXPECT_NE(big, small);
    // Touching the last byte shows that the block really reaches 32 MB.
    big[32 * mb - 1] = 1;
    ReleaseBlock(big);
    uint8_t* tiny = AllocateBlock(5 * mb);
    EXPECT_NE(tiny, big);
    ReleaseBlock(tiny);
}

// A large bitmap kept in a static lives until after the thread's spare blocks are freed at exit.
TEST(DibBitmapDeathTest, StaticLargeBitmapsAreFreedCleanlyAtExit) {
    // The block runs in a child process, so std::exit can go through its whole teardown, static
    // destructors included, without ending the test program. A crash in that teardown would spoil
    // the expected exit code 0.
    EXPECT_EXIT(
        {
            static std::unique_ptr<TDibBitmap> kept;
            // Spare blocks of this thread, then a static bitmap freed after them.
            { TDibBitmap a(4000, 3000, 24, TDibBitmap::NoFill); }
            { TDibBitmap b(3000, 2000, 24, TDibBitmap::NoFill); }
            kept = std::make_unique<TDibBitmap>(4000, 3200, 24, TDibBitmap::NoFill);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
