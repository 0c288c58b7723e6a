#pragma once

// Where the navigation panes read their quick-search links. The window layer
// cannot reach the databases, so the program names the trade database's
// reader at start-up; until then (and in window tests that set their own)
// the panes list whatever the source gives.

#include <string>
#include <vector>

/// A shown link of a navigation pane.
struct ShortcutLinkRow {
    int cmdid = 0;
    std::wstring text; ///< the caption, or the name when the caption is empty
    std::wstring desc; ///< the tooltip
};

using ShortcutLinkSource = std::vector<ShortcutLinkRow> (*)(int cmdType);

/// Sets the reader; null means no links. UI thread, before panes are built.
void SetShortcutLinkSource(ShortcutLinkSource source);
/// The links of the command type from the reader; empty without one.
std::vector<ShortcutLinkRow> ReadShortcutLinks(int cmdType);
