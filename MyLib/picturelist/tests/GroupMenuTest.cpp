// The items of the popup menu of groups.
#include <gtest/gtest.h>

#include "picturelist/core/GroupMenu.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/core/PictSort.h"

// The folders of the pictures are mixed as 0, 1, 0, 2, so the grouped sort has to bring both
// "trip" pictures together. It also builds the groups that GroupMenuItems reads.
TEST(GroupMenuTest, OneItemPerGroupTaggedWithItsIndex) {
    TPicLS doc;
    doc.Table.Dirs = {{"/p/trip/", 2}, {"/p/home/", 1}, {"/", 1}};
    const int dirs[] = {0, 1, 0, 2};
    for (int d : dirs) {
        UPictInfo p = NewPictInfo();
        p->FileName = "x" + std::to_string(doc.Table.Picts.size()) + ".jpg";
        p->DirIndex = static_cast<uint16_t>(d);
        p->Exif.Kind = pkJpegNoExif;
        doc.Table.Picts.push_back(std::move(p));
    }
    doc.Header.SortKey = 5;
    doc.Header.SortGrouped = 1;
    SortPicLS(doc);
    std::vector<TMenuItemData> items = GroupMenuItems(doc, 0);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Caption, "trip [2]");
    EXPECT_EQ(items[1].Caption, "home [1]");
    // The root folder has no last name part to show, so its caption is "_".
    EXPECT_EQ(items[2].Caption, "_ [1]");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].Tag, i);
        EXPECT_FALSE(items[i].Checked);
    }
    // The four pictures are still there; without groups the menu is empty.
    doc.Groups.clear();
    EXPECT_TRUE(GroupMenuItems(doc, 0).empty());
}
