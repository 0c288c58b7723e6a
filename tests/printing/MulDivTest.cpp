/*
 * Checks that MulDiv multiplies in 64 bits, divides, rounds to the nearest integer with halves
 * going away from zero, and returns -1 when it cannot give a result.
 */
#include "printing/MulDiv.h"

#include <gtest/gtest.h>

TEST(MulDivTest, RoundsHalfAwayFromZeroAndFailsOnZeroOrOverflow)
{
    // An expected -1 can be a true quotient or a failure: -1 * 1 / 2 is -0.5 and rounds to -1,
    // while 1 * 1 / 0 fails with -1.
    struct Case {
        int number, numerator, denominator, expected;
        const char* note;
    } cases[] = {
        {100, 2540, 96, 2646, "pixels to hundredths of a millimetre, rounded up"},
        {20, 2540, 96, 529, "rounded down"},
        {2646, 600, 2540, 625, "back to 600 ppi"},
        {1, 1, 2, 1, "half rounds away from zero"},
        {-1, 1, 2, -1, "negative half rounds away from zero"},
        {5, -1, 2, -3, "negative numerator"},
        {5, 1, -2, -3, "negative denominator"},
        {-5, 1, -2, 3, "both negative"},
        {500, 600, 2540, 118, "5 mm offset at 600 ppi"},
        {1000, 600, 2540, 236, "10 mm offset at 600 ppi"},
        {1, 1, 0, -1, "division by zero"},
        {2147483647, 2, 2, 2147483647, "64-bit product"},
        {2147483647, 2, 1, -1, "result too large"},
        {-2147483647, 2, 1, -1, "result too small"},
        {0, 7, 3, 0, "zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected);
    }
}
