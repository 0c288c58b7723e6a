#pragma once

// Geometry and timing of the two toasts: the upgrade toast (title, close
// item, notice text, "在线升级" link) and the markup toast (one markup item
// whose height follows its content).

#include "common/PixelRect.h"

struct ToastTiming {
    int animationMs = 0; ///< sliding in, and again sliding out
    int showMs = 0;      ///< fully shown before sliding out
};

inline constexpr ToastTiming kUpgradeToastTiming{250, 2500};
inline constexpr ToastTiming kMarkupToastTiming{500, 2000};
inline constexpr int kUpgradeToastAlpha = 255;
inline constexpr int kMarkupToastAlpha = 200;

inline constexpr int kUpgradeToastWidth = 250;
inline constexpr int kUpgradeToastTextWidth = 220;
/// The link's item id, reported to the parent when it is clicked.
inline constexpr int kUpgradeLinkId = 1248;

struct UpgradeToastLayout {
    int width = 0;
    int height = 0;
    PixelRect title;
    PixelRect close;
    PixelRect text;
    PixelRect link;
};

/// The layout for a notice text that is textHeight pixels high when wrapped
/// to kUpgradeToastTextWidth.
UpgradeToastLayout MakeUpgradeToastLayout(int textHeight);

/// The item's rectangle before fitting: its width is what the markup is
/// measured against.
inline constexpr PixelRect kMarkupToastItem{8, 12, 500, 130};

struct MarkupToastLayout {
    int width = 0;
    int height = 0;
    PixelRect item;
};

MarkupToastLayout MakeMarkupToastLayout(int contentHeight);

/// The upgrade toast's place: the bottom-right corner of the work area.
PixelRect PlaceAtBottomRight(const PixelRect& workArea, int width, int height);

/// The part of a toast's final rectangle shown while it slides: the bottom
/// edge stays, the top rises with the visible share (0 to 1).
PixelRect SlideRect(const PixelRect& finalRect, double visible);
