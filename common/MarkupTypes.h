#pragma once

// Plain value types of the markup engine: geometry in device pixels (double,
// so nested layout maths never overflows), colours and fonts. No window code.

#include <cstdint>
#include <limits>
#include <string>

struct MarkupSize {
    double width = 0;
    double height = 0;
};

/// An unbounded extent: a measure against it asks for the natural size.
inline constexpr double kMarkupInfinity = std::numeric_limits<double>::infinity();

struct MarkupRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double Right() const { return x + width; }
    double Bottom() const { return y + height; }
    bool Contains(double px, double py) const
    {
        return px >= x && py >= y && px < Right() && py < Bottom();
    }
};

struct MarkupThickness {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double Horizontal() const { return left + right; }
    double Vertical() const { return top + bottom; }
};

struct MarkupColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    bool IsTransparent() const { return a == 0; }
    friend bool operator==(const MarkupColor&, const MarkupColor&) = default;
};

/// A font as the markup asks for it; size is the em height in pixels and an
/// empty family means the control's own font.
struct MarkupFont {
    std::wstring family;
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const MarkupFont&, const MarkupFont&) = default;
};

enum class MarkupHAlign { Stretch, Left, Center, Right };
enum class MarkupVAlign { Stretch, Top, Center, Bottom };
enum class MarkupTextAlign { Left, Center, Right };
enum class MarkupWrapping { NoWrap, Wrap, WrapWithOverflow };
enum class MarkupOrientation { Vertical, Horizontal };
enum class MarkupStretch { Uniform, None, Fill, UniformToFill };

/// A grid row height or column width: pixels, "Auto" or a share of the rest.
struct MarkupGridLength {
    enum class Unit { Pixel, Auto, Star };
    Unit unit = Unit::Star;
    double value = 1;
};
