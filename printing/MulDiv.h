#pragma once

// Scaling of print coordinates between units (hundredths or tenths of a
// millimetre, device pixels) the way the Windows MulDiv does it.

/// number × numerator ÷ denominator with a 64-bit intermediate product,
/// rounded half away from zero. -1 when the denominator is 0 or the result
/// does not fit in ±2147483647.
int MulDiv(int number, int numerator, int denominator);
