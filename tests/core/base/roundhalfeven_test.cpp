// Rounding to decimals with halves to the even neighbour, on the value as written.
#include "core/base/roundhalfeven.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

// Checks that ties are judged on the decimal text of a value, not on its binary neighbour, and
// then the limits of the arguments.
TEST(RoundHalfEven, RoundsTheValueAsWrittenHalvesToEven)
{
    // 2.675 is stored a little below its tie, yet as written it is one, and the odd 7 goes up to
    // 2.68. 27.185 stays at 27.18, since its 8 is even.
    const struct {
        double x;
        int n;
        double expected;
    } cases[] = {
        {10.125, 2, 10.12},  {12.375, 2, 12.38},  {2.675, 2, 2.68},   {3 * 0.335, 2, 1.00}, {-2.524, 2, -2.52},
        {2.5, 0, 2},         {3.5, 0, 4},         {-2.5, 0, -2},      {-3.5, 0, -4},        {0.5, 0, 0},
        {1.5, 0, 2},         {0.125, 2, 0.12},    {0.135, 2, 0.14},   {0.004, 2, 0},        {0.005, 2, 0},
        {0.0051, 2, 0.01},   {0.006, 2, 0.01},    {1e-9, 2, 0},       {9.995, 2, 10.0},     {27.185, 2, 27.18},
        {12.3456, 3, 12.346}, {12.34, 5, 12.34},  {1234567.5, 0, 1234568}, {0.1 + 0.2, 1, 0.3},
        {1e300, 2, 1e300},   {123456789012345.0, 0, 123456789012345}, {680.4, 0, 680}, {12.4, 0, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.x, c.n), c.expected) << c.x << " to " << c.n;
}

TEST(RoundHalfEven, EdgesOfItsDomain)
{
    // The sign bit is read because -0.0 == 0.0 would let a negative zero through an equality
    // check.
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.4, 0))); // no -0
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.0, 2)));
    EXPECT_EQ(RoundHalfEven(2.5, -3), 2);     // below 0 decimals: 0
    EXPECT_EQ(RoundHalfEven(0.25, 40), 0.25); // above 15: 15
    // NaN is unequal even to itself, so it needs isnan.
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""), 2)));
    EXPECT_EQ(RoundHalfEven(-std::numeric_limits<double>::infinity(), 2), -std::numeric_limits<double>::infinity());
}
