/*
 * Converts the attribute texts of the markup into typed values: numbers, lengths, colours, font
 * weights and keywords. Each parser works on its argument alone and returns an empty optional for
 * text it cannot read, which keeps a bad value apart from a valid zero. Keyword attributes share
 * one table search. Lengths, font sizes, numeric weights and indexes pass through
 * ParseMarkupNumber, which applies the common limits before the caller adds its own range.
 */
#include "common/MarkupValues.h"

#include "common/StringHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cwctype>
#include <utility>
#include <vector>

namespace {

// Returns a view into the caller's characters without copying, so the result is valid only as long
// as they are.
std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && std::iswspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The whole trimmed text has to match a name, and the first match wins. New keywords need just a
// table entry, with the array size in its type raised to suit.
template <typename T, std::size_t N>
std::optional<T> Lookup(std::wstring_view text,
                        const std::array<std::pair<const wchar_t*, T>, N>& table)
{
    text = Trim(text);
    for (const auto& [name, value] : table)
        if (EqualsNoCase(text, name))
            return value;
    return std::nullopt;
}

// Gives 0 to 15, or -1 for anything else; ParseHexColor tests for -1 before it stores the digit.
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Takes the digits after the "#". In the forms with 4 and 8 digits alpha comes first, while
// MarkupColor stores it last: "80FF0000" is red 255 with alpha 128.
std::optional<MarkupColor> ParseHexColor(std::wstring_view digits)
{
    std::vector<int> v;
    for (wchar_t c : digits) {
        int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        v.push_back(d);
    }
    // Neither helper checks its index; the switch on the digit count keeps them within the vector.
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(v[i] * 16 + v[i + 1]); };
    // Multiplying by 17 doubles the digit, so the short form reaches the full range: F gives 255
    // and 8 gives 136, the same as "88".
    auto nibble = [&](std::size_t i) { return static_cast<std::uint8_t>(v[i] * 17); };
    switch (v.size()) {
    case 3:
        return MarkupColor{nibble(0), nibble(1), nibble(2), 255};
    case 4:
        return MarkupColor{nibble(1), nibble(2), nibble(3), nibble(0)};
    case 6:
        return MarkupColor{byte(0), byte(2), byte(4), 255};
    case 8:
        return MarkupColor{byte(2), byte(4), byte(6), byte(0)};
    default:
        return std::nullopt;
    }
}

// The value is laid out as 0xRRGGBB without alpha; ParseMarkupColor makes these colours opaque.
struct NamedColor {
    const wchar_t* name;
    std::uint32_t rgb;
};

// The named colours the program's texts use, plus the common neighbours.
constexpr NamedColor kNamedColors[] = {
    {L"Black", 0x000000},   {L"White", 0xFFFFFF},     {L"Red", 0xFF0000},
    {L"Green", 0x008000},   {L"Lime", 0x00FF00},      {L"Blue", 0x0000FF},
    {L"Navy", 0x000080},    {L"Yellow", 0xFFFF00},    {L"Orange", 0xFFA500},
    {L"Purple", 0x800080},  {L"Gray", 0x808080},      {L"Grey", 0x808080},
    {L"Silver", 0xC0C0C0},  {L"LightGray", 0xD3D3D3}, {L"DarkGray", 0xA9A9A9},
    {L"DarkRed", 0x8B0000}, {L"DarkGreen", 0x006400}, {L"DarkBlue", 0x00008B},
    {L"Maroon", 0x800000},  {L"Olive", 0x808000},     {L"Teal", 0x008080},
    {L"Aqua", 0x00FFFF},    {L"Cyan", 0x00FFFF},      {L"Fuchsia", 0xFF00FF},
    {L"Magenta", 0xFF00FF}, {L"Brown", 0xA52A2A},     {L"Pink", 0xFFC0CB},
    {L"Gold", 0xFFD700},    {L"SteelBlue", 0x4682B4}, {L"DodgerBlue", 0x1E90FF},
    {L"Crimson", 0xDC143C}, {L"OrangeRed", 0xFF4500}, {L"WhiteSmoke", 0xF5F5F5},
};

} // namespace

// Accepts what wcstod reads, exponents included, so "1e2" is 100; the decimal separator follows
// the C locale. A finite value beyond the limit is clamped to it, not rejected.
std::optional<double> ParseMarkupNumber(std::wstring_view text)
{
    text = Trim(text);
    if (text.empty() || text.size() > 32)
        return std::nullopt;
    // wcstod needs a terminating null, which a view does not promise.
    std::wstring copy(text);
    wchar_t* end = nullptr;
    double value = std::wcstod(copy.c_str(), &end);
    // The number has to use up the whole text, so "12px" fails here and units must be removed
    // beforehand. Infinities, NaN and overflowing input such as "1e999" fail the finite test.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value))
        return std::nullopt;
    return std::clamp(value, -kMarkupMaxLength, kMarkupMaxLength);
}

// Gives pixels; a bare number already counts as pixels. Points are scaled by 96/72, so "12pt"
// becomes 16. Zero and negative sizes are rejected.
std::optional<double> ParseMarkupFontSize(std::wstring_view text)
{
    text = Trim(text);
    double factor = 1;
    if (EndsWithNoCase(text, L"px")) {
        text.remove_suffix(2);
    } else if (EndsWithNoCase(text, L"pt")) {
        text.remove_suffix(2);
        factor = 96.0 / 72.0;
    }
    auto value = ParseMarkupNumber(text);
    if (!value || *value <= 0)
        return std::nullopt;
    // The cap applies after the conversion: "900pt" would be 1200 and comes out as 1000.
    return std::min(*value * factor, 1000.0);
}

// Negative parts are accepted. Text with no parts, with three, or with more than four gives no
// value.
std::optional<MarkupThickness> ParseMarkupThickness(std::wstring_view text)
{
    std::vector<double> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(L", ", start);
        std::wstring_view part =
            text.substr(start, end == std::wstring_view::npos ? text.npos : end - start);
        // In "1, 2" the space after the comma ends an empty part, which is skipped as a mere
        // separator. In "1,,2" the empty part ends at a comma, and the whole text is refused.
        if (!Trim(part).empty()) {
            auto value = ParseMarkupNumber(part);
            if (!value)
                return std::nullopt;
            parts.push_back(*value);
        } else if (end != std::wstring_view::npos && text[end] == L',') {
            return std::nullopt; // an empty item between commas
        }
        if (end == std::wstring_view::npos)
            break;
        start = end + 1;
    }
    switch (parts.size()) {
    case 1:
        return MarkupThickness{parts[0], parts[0], parts[0], parts[0]};
    case 2:
        // Two parts are horizontal, then vertical: "4,2" gives 4 at the left and right, 2 at the
        // top and bottom.
        return MarkupThickness{parts[0], parts[1], parts[0], parts[1]};
    case 4:
        return MarkupThickness{parts[0], parts[1], parts[2], parts[3]};
    default:
        return std::nullopt;
    }
}

std::optional<MarkupColor> ParseMarkupColor(std::wstring_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == L'#')
        return ParseHexColor(text.substr(1));
    // Returned as white with alpha 0. It is handled apart from the table, whose entries have no
    // alpha.
    if (EqualsNoCase(text, L"Transparent"))
        return MarkupColor{255, 255, 255, 0};
    // The casts keep the low byte: for 0xFFA500 the shift by 8 leaves 0xFFA5, and the cast makes
    // it 0xA5.
    for (const NamedColor& named : kNamedColors)
        if (EqualsNoCase(text, named.name))
            return MarkupColor{static_cast<std::uint8_t>(named.rgb >> 16),
                               static_cast<std::uint8_t>(named.rgb >> 8),
                               static_cast<std::uint8_t>(named.rgb), 255};
    return std::nullopt;
}

// Reduces a weight name or number to bold or not bold, with 600 as the threshold: "SemiBold" is
// bold, "Medium" is not.
std::optional<bool> ParseMarkupFontWeightBold(std::wstring_view text)
{
    static constexpr std::array<std::pair<const wchar_t*, int>, 13> kWeights{{
        {L"Thin", 100},
        {L"ExtraLight", 200},
        {L"UltraLight", 200},
        {L"Light", 300},
        {L"Normal", 400},
        {L"Regular", 400},
        {L"Medium", 500},
        {L"SemiBold", 600},
        {L"DemiBold", 600},
        {L"Bold", 700},
        {L"ExtraBold", 800},
        {L"Black", 900},
        {L"Heavy", 900},
    }};
    std::optional<int> weight = Lookup(text, kWeights);
    if (!weight) {
        auto number = ParseMarkupNumber(text);
        // Checked before the fraction is cut off, so "599.9" passes, becomes 599 and is not bold.
        if (!number || *number < 1 || *number > 999)
            return std::nullopt;
        weight = static_cast<int>(*number);
    }
    return *weight >= 600;
}

std::optional<MarkupHAlign> ParseMarkupHAlign(std::wstring_view text)
{
    static constexpr std::array<std::pair<const wchar_t*, MarkupHAlign>, 4> kTable{{
        {L"Stretch", MarkupHAlign::Stretch},
        {L"Left", MarkupHAlign::Left},
        {L"Center", MarkupHAlign::Center},
        {L"Right", MarkupHAlign::Right},
    }};
    return Lookup(text, kTable);
}

std::optional<MarkupVAlign> ParseMarkupVAlign(std::wstring_view text)
{
    static constexpr std::array<std::pair<const wchar_t*, MarkupVAlign>, 4> kTable{{
        {L"Stretch", MarkupVAlign::Stretch},
        {L"Top", MarkupVAlign::Top},
        {L"Center", MarkupVAlign::Center},
        {L"Bottom", MarkupVAlign::Bottom},
    }};
    return Lookup(text, kTable);
}

std::optional<MarkupTextAlign> ParseMarkupTextAlign(std::wstring_view text)
{
    // Justified text is drawn flush left, as its last line would be.
    static constexpr std::array<std::pair<const wchar_t*, MarkupTextAlign>, 4> kTable{{
        {L"Left", MarkupTextAlign::Left},
        {L"Center", MarkupTextAlign::Center},
        {L"Right", MarkupTextAlign::Right},
        {L"Justify", MarkupTextAlign::Left},
    }};
    return Lookup(text, kTable);
}

std::optional<MarkupWrapping> ParseMarkupWrapping(std::wstring_view text)
{
    static constexpr std::array<std::pair<const wchar_t*, MarkupWrapping>, 3> kTable{{
        {L"NoWrap", MarkupWrapping::NoWrap},
        {L"Wrap", MarkupWrapping::Wrap},
        {L"WrapWithOverflow", MarkupWrapping::WrapWithOverflow},
    }};
    return Lookup(text, kTable);
}

std::optional<MarkupOrientation> ParseMarkupOrientation(std::wstring_view text)
{
    static constexpr std::array<std::pair<const wchar_t*, MarkupOrientation>, 2> kTable{{
        {L"Vertical", MarkupOrientation::Vertical},
        {L"Horizontal", MarkupOrientation::Horizontal},
    }};
    return Lookup(text, kTable);
}

std::optional<MarkupStretch> ParseMarkupStretch(std::wstring_view text)
{
    static constexpr std::array<std::pair<const wchar_t*, MarkupStretch>, 4> kTable{{
        {L"Uniform", MarkupStretch::Uniform},
        {L"None", MarkupStretch::None},
        {L"Fill", MarkupStretch::Fill},
        {L"UniformToFill", MarkupStretch::UniformToFill},
    }};
    return Lookup(text, kTable);
}

// Reads three forms: "Auto", a share such as "2*", and plain pixels such as "120". Negative values
// are refused in the last two, but zero is accepted.
std::optional<MarkupGridLength> ParseMarkupGridLength(std::wstring_view text)
{
    text = Trim(text);
    if (EqualsNoCase(text, L"Auto"))
        return MarkupGridLength{MarkupGridLength::Unit::Auto, 0};
    if (!text.empty() && text.back() == L'*') {
        text.remove_suffix(1);
        // A lone "*" means a share of 1; without this test the empty rest would fail as a number.
        if (Trim(text).empty())
            return MarkupGridLength{MarkupGridLength::Unit::Star, 1};
        auto weight = ParseMarkupNumber(text);
        if (!weight || *weight < 0)
            return std::nullopt;
        return MarkupGridLength{MarkupGridLength::Unit::Star, *weight};
    }
    auto pixels = ParseMarkupNumber(text);
    if (!pixels || *pixels < 0)
        return std::nullopt;
    return MarkupGridLength{MarkupGridLength::Unit::Pixel, *pixels};
}

// Takes whole numbers from zero up: "2" and "2.0" both give 2, while "1.5" and "-1" give no value.
std::optional<int> ParseMarkupIndex(std::wstring_view text)
{
    auto value = ParseMarkupNumber(text);
    if (!value || *value < 0 || *value != std::floor(*value))
        return std::nullopt;
    // Larger values are capped at 10000 before the cast, which keeps the result within int.
    return static_cast<int>(std::min(*value, 10000.0));
}
