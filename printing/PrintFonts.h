#pragma once

// The fifteen fixed print font sizes: an element's font size selects one,
// any size not in the list the first (8 points).

inline constexpr int kPrintFontCount = 15;
inline constexpr int kPrintFontPoints[kPrintFontCount] = {8,  9,  10, 11, 12, 13, 14, 16,
                                                          24, 26, 28, 30, 36, 48, 72};

/// The index of the font of that size; 0 (8 points) for every other size.
constexpr int PrintFontIndex(int fontSize)
{
    for (int i = 0; i < kPrintFontCount; ++i) {
        if (kPrintFontPoints[i] == fontSize)
            return i;
    }
    return 0;
}
