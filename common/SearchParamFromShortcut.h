#pragma once

// Search records made from a stored custom query, and the stored query's id
// as the custom-query pane keeps it beside its items.

#include "common/AdvanceSearchShortcut.h"
#include "common/AppUserList.h"
#include "common/SearchParams.h"

#include <optional>
#include <string_view>

/// Kind 0xF0000000 | id, every active account's nick, the query's time
/// column, order, page and condition; no other filter.
void MakeSearchParamFromShortcut(const AdvanceSearchShortcut& shortcut, const CAppUserList& users,
                                 PrintExpressSearchParam& param);
/// The same for the trade list; showHidden is the setting shortcutviewrecordofhide.
void MakeSearchParamFromShortcut(const AdvanceSearchShortcut& shortcut, const CAppUserList& users,
                                 int showHidden, TradeSearchParam& param);

/// The id a custom-query item carries as text: decimal digits only, above 0
/// and within int; anything else (a damaged or foreign tag) gives none.
std::optional<int> ShortcutIdFromTag(std::wstring_view tag);
