#pragma once

// One trade of a page of the platform's (incremental) sold-trade list: enough
// to decide whether the trade must be fetched in full.

#include <string>

struct TradeListRow {
    std::wstring tid;
    std::wstring status;
    std::wstring created;
    std::wstring modified;
    std::wstring payment;    ///< filled by the full list only
    std::wstring buyer_nick; ///< after decryption of protected values
    std::wstring buyer_open_uid;
};
