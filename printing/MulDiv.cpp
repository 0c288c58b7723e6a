/*
 * Multiplies first and divides last, so precision is lost only in the final rounding.
 */
#include "printing/MulDiv.h"

#include <cstdint>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t divisor = denominator;
    // With a positive divisor, the product's sign alone picks the rounding direction.
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // 5 × 1 ÷ 2: (5 + 1) / 2 = 3; for -5, (-5 - 1) / 2 = -3.
    const int64_t half = divisor / 2;
    const int64_t result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    if (result > 2147483647 || result < -2147483647)
        return -1;
    return static_cast<int>(result);
}
