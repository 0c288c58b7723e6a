#pragma once

// Search records made from a stored custom query, and the stored query's id
// as the custom-query pane keeps it beside its items.

#include "common/AppUserList.h"
#include "common/SearchParams.h"
#include "db/AdvanceSearchShortcut.h"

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

/// The record of the stored query an item's tag names, read from db. False,
/// with the record untouched, when the tag is no id or the query is no longer
/// stored (deleted in another window since the pane was filled).
bool MakeSearchParamFromTag(CSQLite3DBEx& db, std::wstring_view tag, const CAppUserList& users,
                            PrintExpressSearchParam& param);
bool MakeSearchParamFromTag(CSQLite3DBEx& db, std::wstring_view tag, const CAppUserList& users,
                            int showHidden, TradeSearchParam& param);
