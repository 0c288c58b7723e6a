#pragma once

// Parsers of the markup's attribute values. Each returns nothing for a value
// it cannot read, so a bad attribute leaves its property at the default.

#include "common/MarkupTypes.h"

#include <optional>
#include <string_view>

/// Largest length the engine accepts; larger values are clamped so layout
/// sums stay finite.
inline constexpr double kMarkupMaxLength = 100000;

std::optional<double> ParseMarkupNumber(std::wstring_view text);
/// "12", "12px" or "9pt" (points at 96 pixels per inch).
std::optional<double> ParseMarkupFontSize(std::wstring_view text);
/// One, two ("h, v") or four ("l, t, r, b") numbers, comma or space separated.
std::optional<MarkupThickness> ParseMarkupThickness(std::wstring_view text);
/// "#rgb", "#argb", "#rrggbb", "#aarrggbb" or a named colour ("Red", "Navy").
std::optional<MarkupColor> ParseMarkupColor(std::wstring_view text);
/// "Bold", "Normal", "SemiBold"... or a number; the result is "is bold".
std::optional<bool> ParseMarkupFontWeightBold(std::wstring_view text);
std::optional<MarkupHAlign> ParseMarkupHAlign(std::wstring_view text);
std::optional<MarkupVAlign> ParseMarkupVAlign(std::wstring_view text);
std::optional<MarkupTextAlign> ParseMarkupTextAlign(std::wstring_view text);
std::optional<MarkupWrapping> ParseMarkupWrapping(std::wstring_view text);
std::optional<MarkupOrientation> ParseMarkupOrientation(std::wstring_view text);
std::optional<MarkupStretch> ParseMarkupStretch(std::wstring_view text);
/// "Auto", "*", "2*" or pixels.
std::optional<MarkupGridLength> ParseMarkupGridLength(std::wstring_view text);
/// A non-negative whole number (grid rows, columns, spans).
std::optional<int> ParseMarkupIndex(std::wstring_view text);
