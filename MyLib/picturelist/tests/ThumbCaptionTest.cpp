// Caption texts of thumbnail cells.
#include <gtest/gtest.h>

#include "picturelist/core/ThumbCaption.h"

// Checks caption texts as plain strings, from the pieces (file size, shortened name) up to the
// whole caption, then the type bits and the group header. MakeCaptionText joins its lines with \r,
// and the expected strings show which lines drop out as the cell gets smaller. The tests share no
// data and paint nothing.
TEST(ThumbCaptionTest, FileSizeTexts) {
    struct Case {
        int64_t size;
        const char* text;
    } cases[] = {
        {0, " 0.0KB"},       {5, " 0.0KB"},  {512, " 0.5KB"}, {1000, " 1.0KB"},
        {1024, " 1.0KB"},    {1025, " 1KB"}, {1536, " 2KB"},  {2560, " 2KB"},  // halves to even
        {1000000, " 977KB"},
    };
    // Up to 1024 bytes there is one decimal, above that whole kilobytes: 1000000 / 1024 = 976.6
    // gives 977.
    for (const Case& c : cases) EXPECT_EQ(CaptionFileSize(c.size), c.text) << c.size;
}

TEST(ThumbCaptionTest, NamesCutOnCharacters) {
    struct Case {
        std::string name;
        int width;
        std::string shown;
    } cases[] = {
        {"abcdefghijklmnopqrst", 160, "abcdefghijklmnopqrst"},
        {"abcdefghijklmnopqrstuvwxy", 160, "abcdefghijklmnopqrst..."},
        {"short.jpg", 80, "short.jpg..."},  // narrow cells always cut
        {"abcdefghijklmnop", 80, "abcdefghij..."},
        // 21 three-byte characters: the cut falls after the 20th, never inside one
        {"写真写真写真写真写真写真写真写真写真写真写", 160, "写真写真写真写真写真写真写真写真写真写真..."},
        {"ééééééééééé", 60, "éééééééééé..."},
    };
    // The limit is 20 characters at width 160 and 10 at 80 and 60; the dots come on top of it.
    for (const Case& c : cases) EXPECT_EQ(CaptionName(c.name, c.width), c.shown) << c.name;
}

TEST(ThumbCaptionTest, CaptionLinesByTypeAndWidth) {
    TPictInfo p;
    p.FileName = "IMG_0001.JPG";
    // Packed like a DOS date: years count from 1980, so 26 is 2006, and seconds in twos, so 6 is
    // 12.
    p.ShotDate = (26u << 25) | (6u << 21) | (27u << 16) | (12u << 11) | (12u << 5) | 6u;  // 2006/06/27 12:12:12
    p.FileSize = 1000000;
    p.Exif.PixelWidth = 4000;
    p.Exif.PixelHeight = 3000;
    p.Exif.Kind = pkJpegExif;
    struct Case {
        TCaptionType type;
        int width, height;
        bool hideExt;
        std::string text;
    } cases[] = {
        {ctName, 160, 120, false, "5 IMG_0001.JPG"},
        {ctName, 160, 120, true, "5 IMG_0001"},
        {ctName | ctDate | ctSize, 160, 120, false, "5 IMG_0001.JPG\r2006/06/27 12:12:12\r4000x3000 977KB"},
        {ctDate | ctSize, 100, 120, false, "5 \r12:12:12\r4000x3000"},  // short date, no file size
        {ctName | ctDate | ctSize, 80, 120, false, "5 IMG_0001.J..."},  // narrow: the name only
        {ctSize, 160, 90, false, "5 "},                                 // the font leaves no room for the size line
    };
    for (const Case& c : cases) {
        TCaptionParams params;
        params.Type = c.type;
        params.PictWidth = c.width;
        params.PictHeight = c.height;
        params.HideExtension = c.hideExt;
        // Index 4 is shown as 5, and the number stays even without a name.
        EXPECT_EQ(MakeCaptionText(p, 4, params), c.text);
    }
}

TEST(ThumbCaptionTest, EntriesAndMasterLists) {
    TPictInfo entry;
    entry.Exif.Kind = pkListEntry;
    entry.EntryCount = 12;
    TCaptionParams params;
    params.Type = ctSize;
    EXPECT_EQ(MakeCaptionText(entry, 0, params), "1 \r[12] Packed.");
    params.Type = ctName | ctSize;
    params.MasterOpened = true;
    params.EntryTitle = "Trip";
    params.BackupEntry = true;
    EXPECT_EQ(MakeCaptionText(entry, 0, params), "1 Backup of Trip");
}

TEST(ThumbCaptionTest, CaptionTypeBits) {
    EXPECT_EQ(MakeCaptionType(true, false, true), 5);
    bool n, d, s;
    // 0xFA ends in the bits 010, date alone; higher bits are dropped, so 15 comes back as 7.
    SplitCaptionType(IntToCaptionType(0xFA), n, d, s);
    EXPECT_FALSE(n);
    EXPECT_TRUE(d);
    EXPECT_FALSE(s);
    EXPECT_EQ(CaptionTypeToInt(IntToCaptionType(15)), 7);
}

TEST(ThumbCaptionTest, GroupHeaders) {
    EXPECT_EQ(GroupHeaderText("2006/06", 12, false, 0), "2006/06 [12]");
    // A folded group shows the last argument, 40, and not the count of 1.
    EXPECT_EQ(GroupHeaderText("trip", 1, true, 40), "trip [40 Pictures Folded.]");
}
