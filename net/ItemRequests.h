#pragma once

// The item list requests of the goods download: "taobao.items.onsale.get"
// (goods on sale) and "taobao.items.inventory.get" (goods in the warehouse),
// signed under the item client's credential kind. The process-wide item
// client record is set before any download runs; its error text is written
// and read under its own lock.

#include "net/CallErrorText.h"
#include "net/CredentialEntry.h"
#include "net/CredentialList.h"

#include <cstdint>
#include <string>

/// The goods download's request record. Empty texts are not sent; the
/// tri-state flags send "true" for 1, "false" for 0 and nothing otherwise;
/// the page fields are sent only above 0.
struct ItemsQuery {
    std::wstring fields;
    std::wstring q;
    std::wstring banner; ///< inventory only
    std::wstring cid;
    std::wstring seller_cids;
    int32_t page_no = 0;
    int32_t page_size = 0;
    int32_t has_discount = -1;
    int32_t has_showcase = -1; ///< on sale only
    std::wstring order_by;
    int32_t is_taobao = -1;
    int32_t is_ex = -1;
    std::wstring start_modified;
    std::wstring end_modified;
    int32_t is_cspu = -1;    ///< on sale only
    int32_t is_combine = -1; ///< on sale only
    std::wstring auction_type;
};

struct ItemClientSettings {
    /// The shop's goods-module authorisation signs the item requests.
    int m_credentialKind = kCredentialGoodsAccount;
    CCallErrorText m_errorText;
};

extern ItemClientSettings g_ItemClientSettings;

/// Empty text when the nick has no entry of the item client's kind.
std::wstring BuildItemsOnsaleGetRequest(const std::wstring& nick, const ItemsQuery& query,
                                        const CCredentialList& list = g_CredentialList);
std::wstring BuildItemsInventoryGetRequest(const std::wstring& nick, const ItemsQuery& query,
                                           const CCredentialList& list = g_CredentialList);
