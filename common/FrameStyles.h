#pragma once

// The seven frame styles (commands 32786-32792) as palettes of our own: the
// style file name each one stands for, whether it is an Office 2010 style,
// the command bars' font height and the colours the frame paints with.

#include <cstdint>

struct FrameStyle {
    int id;
    const char* styleFile;
    const wchar_t* caption;
    bool office2010;
    /// Font height of the command bars in pixels.
    int fontHeight;
    /// 0xRRGGBB colours: bar background, bar text, status bar background.
    uint32_t barColour;
    uint32_t textColour;
    uint32_t statusColour;
};

/// The style applied when none is stored.
inline constexpr int kDefaultFrameStyle = 32786;
/// The style the toasts follow until the first style is applied.
inline constexpr int kInitialPopupFrameStyle = 32790;

/// The style of an id; any id outside 32786-32792 (and 32790 itself) gives
/// the Office 2010 blue style.
const FrameStyle& FrameStyleOf(int id);
/// True for 32786-32792.
bool IsFrameStyleId(int id);
