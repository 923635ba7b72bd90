// The generated unit beside this one includes every public header; building it is the test. What
// follows checks that types of different rooms with similar names stay apart.
#include <gtest/gtest.h>

#include <type_traits>

#include "imaging/core/TextPainter.h"
#include "imaging/qt/ShadowAttr.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "picturelist/qt/FolderTree.h"

// The skinned shape's type names its shapes bare, beside the standard shape's.
enum TShapeNamesBesideTheStandardOnes {
    stRectangle,
    stSquare,
    stRoundRect,
    stRoundSquare,
    stEllipse,
    stCircle,
    stPanel,
    stFrame3D
};

TEST(AllHeaders, NamesOfDifferentRoomsAreDistinctTypes) {
    EXPECT_FALSE((std::is_same_v<TTreeNode, TFolderNode>));
    EXPECT_FALSE((std::is_same_v<TTextAlign, THorzTextAlign>));
    // The shadow attributes keep the unscoped names their settings use.
    EXPECT_EQ(static_cast<int>(tlMiddle), 2);
    // The standard shape's type leaves the bare shape names free for the skinned shape.
    EXPECT_EQ(static_cast<int>(TShapeType::stCircle), 5);
    EXPECT_EQ(static_cast<int>(stFrame3D), 7);
}
