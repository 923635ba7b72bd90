/*
 * Checks that Round takes exact halves to the even neighbour: 1.5 and 2.5 both give 2.
 */
#include "base/core/Numbers.h"
#include <gtest/gtest.h>

TEST(Numbers, RoundHalfToEven) {
    struct {
        double in;
        int64_t out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
    for (auto& c : cases) EXPECT_EQ(Round(c.in), c.out) << c.in;
}
