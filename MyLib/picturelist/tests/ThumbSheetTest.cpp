// A list made from a fixture folder, laid out and painted cell by cell into the paint bitmap.
#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/core/JpegImage.h"
#include "imaging/core/PictureSave.h"
#include "picturelist/core/ThumbCaption.h"
#include "picturelist/core/ThumbCellPainter.h"
#include "picturelist/core/ThumbGrid.h"
#include "picturelist/core/ThumbProduction.h"
#include "picturelist/tests/ListFixture.h"

namespace {
// The paint bitmap is filled with this colour first, so a cell centre that still has it was never
// painted.
constexpr uint32_t kBack = 0x00303030;

// Low byte grows with x and the next with y, so the middle of the picture is near 127 in both,
// well away from the 0x30 of kBack even after JPEG loss. The seed sets the third byte: seed 5
// gives 300 % 256 = 44.
std::vector<uint8_t> Picture(int w, int h, int seed) {
    TDibBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixelColor(x, y,
                            static_cast<uint32_t>((x * 255 / w) | ((y * 255 / h) << 8) | ((seed * 60 % 256) << 16)));
    std::vector<uint8_t> out;
    EncodeJpeg(b, 85, out);
    return out;
}
}  // namespace

TEST(ThumbSheetTest, FolderListPaintsEveryCell) {
    TAlbum a;
    const std::string folder = a.Folder("sheet", {});
    // Wide, tall, very flat, square, and one (90 x 60) smaller than the 160 x 120 thumbnail
    // window.
    const int sizes[][2] = {{400, 300}, {300, 400}, {640, 120}, {90, 60}, {400, 300}, {200, 200}, {300, 225}};
    for (int i = 0; i < 7; ++i)
        WriteBytes(folder + "/photo_" + std::to_string(i) + (i == 2 ? "_with_a_rather_long_name" : "") + ".jpg",
                   Picture(sizes[i][0], sizes[i][1], i));
    // Three bytes cannot be decoded, so this record gets no bitmap and must be painted as a
    // placeholder.
    WriteBytes(folder + "/broken.jpg", {0xFF, 0xD8, 0xFF});
    ASSERT_TRUE(a.List.MakeListFromFolders({folder}, "sheet"));
    TPicLS& doc = a.List.Doc;
    ASSERT_EQ(doc.Table.Picts.size(), 8u);
    // ComputeRows works from groups; without one, a single group over records 0 to 7 stands for
    // the whole list.
    if (doc.Groups.empty()) {
        TSortPict all;
        all.Last = 7;
        all.Count = 8;
        doc.Groups.push_back(all);
    }

    TThumbGrid grid;
    grid.ThumbWd = 160;
    grid.ThumbHt = 120;
    grid.ScrollBarVisible = false;
    // Room for three columns of 174 (160 + 4 + 10) and three rows of 157 (120 + 3 + 34), enough
    // for eight cells.
    grid.GridRect = TRect{0, 0, 3 * 174, 3 * 157 + 20};
    grid.SetCellSize(160, 120, 4, 10, 3, 34);
    grid.ComputeRows(doc.Groups);
    ASSERT_EQ(grid.Columns, 3);

    TThumbProducer maker(a.List);
    maker.ThumbWd = 160;
    maker.ThumbHt = 120;
    // Twenty slots for eight pictures, so no picture pushes another out of the ring.
    maker.Ring.Reset(20);
    TDibBitmap paint(grid.GridRect.Width(), grid.GridRect.Height(), 24);
    for (int y = 0; y < paint.Height(); ++y)
        for (int x = 0; x < paint.Width(); ++x) paint.SetPixelColor(x, y, kBack);
    TTextPainter font(kListFontName, 11);
    TCaptionParams caption;
    caption.Type = ctName | ctSize;
    caption.PictWidth = grid.PictWidth;
    caption.PictHeight = grid.PictHeight;
    int placeholders = 0;
    for (TGridCell& cell : grid.Cells) {
        if (cell.Index < 0) continue;
        TPictInfo& p = *doc.Table.Picts[cell.Index];
        TDibBitmap* b = maker.EnsureThumbBitmap(p, cell.Index);
        placeholders += b == nullptr;
        // Cells are taken by reference because the rectangle stored here is needed again by the
        // hit test below.
        cell.Pict = PaintCellPicture(paint, grid.PictBox(cell), b, p);
        PaintCaptionText(paint, CaptionRect(cell.Cell, grid.InsetBottom), MakeCaptionText(p, cell.Index, caption), font,
                         0x00F0F0F0);
        // the picture fills its target rectangle, inside its box
        const TRect box = grid.PictBox(cell);
        EXPECT_GE(cell.Pict.Left, box.Left);
        EXPECT_LE(cell.Pict.Right, box.Right);
        // Holds for the broken file too: a null bitmap still yields a painted area.
        EXPECT_GT(cell.Pict.Width(), 0);
        EXPECT_NE(paint.PixelColor((cell.Pict.Left + cell.Pict.Right) / 2, (cell.Pict.Top + cell.Pict.Bottom) / 2),
                  kBack);
    }
    EXPECT_EQ(placeholders, 1);  // the broken file
    int index = -1;
    const TGridCell& last = grid.Cells[7];
    EXPECT_EQ(grid.HitTest((last.Pict.Left + last.Pict.Right) / 2, (last.Pict.Top + last.Pict.Bottom) / 2, index),
              hzPicture);
    EXPECT_EQ(index, 7);
    SaveBitmapPng(&paint, std::string(TOVAREL_BINARY_DIR) + "/thumb_sheet.png", 0, false);
}
