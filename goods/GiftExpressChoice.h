#pragma once

// The express choice without its window: the gift site's price list turned
// into goods lines grouped by express, which line is the current default,
// and the two code-to-name dictionaries (express, goods) the gift search
// pane offers. Any thread may build a choice; storing it is for the thread
// that owns the database.

#include "db/GiftRecords.h"
#include "db/UserDB.h"
#include "goods/GiftSiteClient.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// Code and name pairs in the order first met; a later name of a code
/// replaces the earlier one in place.
using GiftDictionary = std::vector<std::pair<std::wstring, std::wstring>>;

/// One goods line of the price list, prices in hundredths of a yuan.
struct GiftExpressLine {
    std::wstring groupCaption; ///< express name and its price, the group heading
    GiftExpressInfo info;      ///< what choosing the line makes the default

    std::uint64_t TotalPrice() const
    {
        return std::uint64_t(info.express_price) + std::uint64_t(info.goods_price);
    }
};

struct GiftExpressChoice {
    std::vector<GiftExpressLine> lines;
    GiftDictionary expresses;
    GiftDictionary goods;
    /// Entries of every type the site listed; the dictionaries are kept only
    /// when there was one.
    std::size_t listedEntries = 0;
};

/// The lines and dictionaries of the "TB" entries, in list order. Lines whose
/// prices do not fit the stored record (above 2^31 - 1) are left out.
GiftExpressChoice BuildGiftExpressChoice(const std::vector<GiftExpressPrice*>& list);

/// Asks the site for its price list (the caller's thread; it blocks) and
/// builds the choice; the call's own error text goes to error.
GiftExpressChoice LoadGiftExpressChoice(GiftSiteClient& client, std::wstring* error = nullptr);

/// "￥" and the amount in yuan with two decimals.
std::wstring FormatGiftYuan(std::uint64_t cents);
/// The express name followed by "        单价:[￥…]:".
std::wstring GiftExpressGroupCaption(const std::wstring& expressName, std::uint32_t expressPrice);

/// Whether the line is the stored default: same express code and goods code.
bool IsDefaultGiftExpressLine(const GiftExpressInfo& line, const GiftExpressInfo& current);

/// code ":" name pairs joined by ";", as ParseKeyValuePairs reads them back:
/// a code or name holding ":", ";" or '"' is quoted so it comes back whole.
std::wstring JoinGiftDictionary(const GiftDictionary& dictionary);

/// Stores both dictionaries when the list had an entry; false when it had none.
bool StoreGiftDictionaries(CUserDB& database, const GiftExpressChoice& choice);
