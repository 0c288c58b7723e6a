#pragma once

// Line breaking of a text block's inline content: greedy, breaking after
// spaces and around CJK characters (not before closing or after opening
// punctuation); with Wrap a word wider than the line is split between
// characters, with WrapWithOverflow it overflows.

#include "common/MarkupMetrics.h"

#include <cstddef>
#include <string_view>
#include <vector>

struct MarkupElement;

/// One stretch of text in one style (or a forced line break).
struct MarkupTextPiece {
    std::wstring_view text;
    int fontId = 0;
    MarkupColor color;
    const MarkupElement* hyperlink = nullptr;
    bool lineBreak = false;
};

struct MarkupTextFragment {
    std::size_t piece = 0;
    std::size_t start = 0;
    std::size_t length = 0;
    double x = 0; ///< from the line's start
    double width = 0;
};

struct MarkupTextLine {
    std::vector<MarkupTextFragment> fragments;
    double width = 0; ///< without trailing spaces
    double height = 0;
    double ascent = 0;
};

/// Breaks the pieces into lines no wider than maxWidth (infinite: only the
/// forced breaks). blockFontId gives the height of empty lines.
std::vector<MarkupTextLine> BreakMarkupLines(const std::vector<MarkupTextPiece>& pieces,
                                             double maxWidth, MarkupWrapping wrapping,
                                             int blockFontId, MarkupMetricsCache& metrics);
