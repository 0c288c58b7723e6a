#pragma once

// The markup of a workspace's custom-query pane: the "管理自定义查询" header
// with the "添加自定义查询" link (tag "add") and one link per stored query
// (tag its id). No windows here; any thread.

#include <string>
#include <vector>

/// A listed custom query: a shown, usable row of advancesearch_shortcut_lnk.
struct CustomQueryRow {
    int id = 0;
    std::wstring name;
    std::wstring desc;
};

/// The tag of the link that opens the query manager.
inline constexpr const wchar_t* kAddCustomQueryTag = L"add";

/// The header, a link per row in the given order and the closing. Names and
/// descriptions are escaped, so a stored text cannot change the markup.
std::wstring BuildCustomQueryMarkup(const std::vector<CustomQueryRow>& rows);
