/*
 * Checks the arithmetic on orientation codes 1 to 8 against a written-out table, 2x2 matrices,
 * short texts and EXIF values. Composition is tested twice, once by the table and once by turning
 * codes into texts and texts into matrices, so both views have to agree. The tests share no state
 * and can run in any order.
 */
#include "base/core/Orientation.h"
#include <gtest/gtest.h>

TEST(Orientation, CompositionTable) {
    const int table[8][8] = {
        {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 4, 3, 8, 7, 6, 5}, {3, 4, 1, 2, 7, 8, 5, 6}, {4, 3, 2, 1, 6, 5, 8, 7},
        {5, 6, 7, 8, 1, 2, 3, 4}, {6, 5, 8, 7, 4, 3, 2, 1}, {7, 8, 5, 6, 3, 4, 1, 2}, {8, 7, 6, 5, 2, 1, 4, 3},
    };
    // The row is the first operand and the column the second. Order matters: 2 with 6 gives 7, but
    // 6 with 2 gives 5.
    for (int a = 1; a <= 8; ++a)
        for (int b = 1; b <= 8; ++b) EXPECT_EQ(ComposeOrientation(a, b), table[a - 1][b - 1]) << a << "," << b;
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(ComposeOrientation(0, k), k);
        EXPECT_EQ(ComposeOrientation(k, 0), k);
    }
    // An operand outside 0 to 8 makes the result 1 and drops the other operand too: 3 with -1 is
    // 1, not 3.
    EXPECT_EQ(ComposeOrientation(9, 1), 1);
    EXPECT_EQ(ComposeOrientation(3, -1), 1);
}

TEST(Orientation, CodesAreTheirMatrices) {
    // every code composed with the identity keeps its matrix, and products are 2x2 matrix products
    for (int a = 1; a <= 8; ++a)
        for (int b = 1; b <= 8; ++b) {
            TOrientMatrix m = OrientTextToMatrix(OrientCodeToText(a));
            MultiplyOrientMatrix(m, OrientTextToMatrix(OrientCodeToText(b)));
            EXPECT_EQ(OrientTextToMatrix(OrientCodeToText(ComposeOrientation(a, b))), m) << a << "," << b;
        }
}

TEST(Orientation, Texts) {
    const char* texts[] = {"e", "h", "hv", "v", "vl", "l", "lv", "r"};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(OrientCodeToText(k), texts[k - 1]);
        EXPECT_EQ(OrientTextToCode(texts[k - 1]), k);
    }
    // Texts are case-sensitive: "r" is 8, while "R" counts as unknown and falls back to 1.
    EXPECT_EQ(OrientTextToCode("R"), 1);
    EXPECT_EQ(OrientTextToCode(""), 1);
    EXPECT_EQ(OrientCodeToText(0), "e");
    EXPECT_EQ(OrientCodeToText(9), "e");
    EXPECT_EQ(OrientTextToMatrix("x"), TOrientMatrix{});
    EXPECT_EQ(OrientMatrixToText(TOrientMatrix{}), "e");
}

TEST(Orientation, ExifValues) {
    // EXIF 5 is a horizontal mirror then 270 degrees clockwise, EXIF 7 a mirror then 90 degrees;
    // 6 and 8 are the plain turns.
    const int mirror = 2;
    EXPECT_EQ(ExifToOrientCode(6), 8);
    EXPECT_EQ(ExifToOrientCode(8), 6);
    EXPECT_EQ(ExifToOrientCode(5), ComposeOrientation(mirror, ExifToOrientCode(8)));
    EXPECT_EQ(ExifToOrientCode(7), ComposeOrientation(mirror, ExifToOrientCode(6)));
    EXPECT_EQ(ExifToOrientCode(5), 7);
    EXPECT_EQ(ExifToOrientCode(7), 5);
    // 6 and 8 swap, as do 5 and 7, so applying the mapping twice leads back to the start value.
    for (int v = 1; v <= 8; ++v) EXPECT_EQ(ExifToOrientCode(ExifToOrientCode(v)), v);
    for (int v : {0, 9, -1, 255}) EXPECT_EQ(ExifToOrientCode(v), 1);
}
