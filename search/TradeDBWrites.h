#pragma once

// The trade operations' writes to the local trade rows. Every value is a
// bound parameter; each operation runs as one transaction under the
// database object's statement lock, so other threads' statements cannot
// land inside it, and a failure rolls all of it back (logged, false).

#include "db/SQLite3DBEx.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The trade list's local assignments: hide, show again, a custom field.
inline constexpr const wchar_t* kHideTradeAssignment = L"dbflag=1";
inline constexpr const wchar_t* kShowTradeAssignment = L"dbflag=0";
/// "customN='text'" (field 1 to 3), the text's apostrophes doubled.
std::wstring CustomFieldAssignment(int field, std::wstring_view text);

/// Runs "update trade set <assignment> where tid=?" for each trade id in
/// order, calling progress(i + 1) after the i-th. The assignment is program
/// text (one of the forms above), never user input. A trade id not in the
/// table changes nothing. False when any statement fails or the database
/// is not open: nothing is changed then.
bool UpdateTradeColumn(CSQLite3DBEx& db, std::wstring_view assignment,
                       const std::vector<std::wstring>& tids,
                       const std::function<void(size_t done)>& progress = {});

/// What the platform accepted for one trade: the memo (empty: unchanged),
/// put after the stored memo when append is set, and the flag (negative:
/// unchanged). True when it is stored or there is nothing to store; a trade
/// not in the table changes nothing and is no failure.
bool StoreAcceptedSellerMemo(CSQLite3DBEx& db, const std::wstring& tid, const std::wstring& memo,
                             bool append, int flag);

/// Sets buyer_nick of the trade's sub-order rows, then of its trade row.
bool SetBuyerNickOfTrade(CSQLite3DBEx& db, const std::wstring& nick, const std::wstring& tid);

/// Sets buyer_nick of every sub-order row, then every trade row, whose
/// buyer_nick ends exactly with "[" + uid + "]" (no pattern characters).
/// False without writing for an empty uid.
bool SetBuyerNickOfOpenUid(CSQLite3DBEx& db, const std::wstring& nick, const std::wstring& uid);
