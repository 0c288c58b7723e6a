#pragma once

// The built-in quick-search entries of the navigation panes and of the
// package search, by command type (the cmdtype of search_shortcut_lnk). What
// an entry searches for belongs to the pane that owns its command type; the
// stored row carries only caption, tooltip, order and visibility.

#include <span>

struct QuickSearchDefault {
    int cmdid;
    int position;
    const wchar_t* name;
    const wchar_t* desc;
    int is_show;
};

inline constexpr int kQuickSearchWaybillPrinting = 100;
inline constexpr int kQuickSearchPackages = 200;
inline constexpr int kQuickSearchTrades = 300;
inline constexpr int kQuickSearchRefunds = 500;

/// The table of a command type; empty for any other number.
std::span<const QuickSearchDefault> QuickSearchDefaults(int cmdType);
