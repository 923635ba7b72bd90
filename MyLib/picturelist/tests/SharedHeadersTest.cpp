// The imaging records and the list placeholders compile together: one TRscBmp, the placeholder set.
#include <gtest/gtest.h>

#include <type_traits>

#include "MaskImage.h"
#include "imaging/core/ScanRecords.h"
#include "picturelist/core/Placeholders.h"

TEST(SharedHeaders, OnePlaceholderRecord) {
    TRscBmp r;
    static_assert(std::is_same_v<decltype(r.NoPhoto), std::unique_ptr<TDibBitmap>>);
    EXPECT_EQ(r.NoPhoto, nullptr);
    EXPECT_EQ(r.AlbumTemplates.size(), 3u);
    TImgEntry e;
    EXPECT_EQ(e.Info, nullptr);
}
