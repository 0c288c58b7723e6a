/*
 * Fetches one page of a shop's goods. The kind picks the path: kShopItemsOnSale uses the on-sale
 * method, any other value the inventory method with a banner from the section table. Both paths
 * then meet in the same executor call.
 */
#include "net/ShopItemCalls.h"

#include "net/ItemRequests.h"

#include <algorithm>

namespace {

constexpr const wchar_t* kOnSaleFields =
    L"approve_status,num_iid,title,nick,type,cid,pic_url,num,props,valid_thru,list_time,price,"
    L"has_discount,has_invoice,has_warranty,has_showcase,modified,delist_time,postage_id,"
    L"seller_cids,outer_id,sold_quantity";
// The same fields as for goods on sale, but without sold_quantity.
constexpr const wchar_t* kWarehouseFields =
    L"approve_status,num_iid,title,nick,type,cid,pic_url,num,props,valid_thru,list_time,price,"
    L"has_discount,has_invoice,has_warranty,has_showcase,modified,delist_time,postage_id,"
    L"seller_cids,outer_id";

} // namespace

// The order matters: WarehouseSectionOf falls back to the last entry, so the catch-all section has
// to stay there and new kinds go before it.
const WarehouseSection kWarehouseSections[6] = {
    {1, L"regular_shelved", L"线上仓库定时上架"},
    {2, L"never_on_shelf", L"线上仓库从未上架"},
    {4, L"off_shelf", L"线上仓库我下架的"},
    {8, L"sold_out", L"线上仓库全部卖完"},
    {16, L"violation_off_shelf", L"线上仓库违规下架"},
    {7, L"for_shelved", L"等待所有上架"},
};

const WarehouseSection& WarehouseSectionOf(int32_t kind)
{
    // The search covers the first five entries, and its end is the sixth, so a miss still points
    // at a real element. Kind 4 stops at "off_shelf"; kind 7 or 99 matches nothing and gets
    // "for_shelved".
    const auto* end = std::end(kWarehouseSections) - 1;
    const auto* found = std::find_if(std::begin(kWarehouseSections), end,
                                     [kind](const WarehouseSection& s) { return s.kind == kind; });
    return *found;
}

ApiResult DownloadShopItems(const std::wstring& nick, const ShopItemQuery& query,
                            ManualResetEvent* cancel, JsonItemRef& answer,
                            const PlatformCallContext& context)
{
    ItemsQuery items;
    items.page_no = query.page_no;
    items.page_size = query.page_size;
    items.order_by = query.order_by;
    items.end_modified = query.end_modified;
    std::wstring text;
    if (query.kind == kShopItemsOnSale) {
        items.fields = kOnSaleFields;
        text = BuildItemsOnsaleGetRequest(nick, items, *context.credentials);
    } else {
        items.fields = kWarehouseFields;
        items.banner = WarehouseSectionOf(query.kind).banner;
        text = BuildItemsInventoryGetRequest(nick, items, *context.credentials);
    }
    return ExecuteTopRequest(g_ItemClientSettings.m_errorText, nick, text, cancel, answer,
                             *context.top);
}
