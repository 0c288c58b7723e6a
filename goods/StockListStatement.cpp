/*
 * Builds the select behind the stock list from a choice in a pane's tree. BuildStockListSql picks
 * the table, and BuildStockListCondition passes the record to the function of its pane, where kind
 * chooses the condition. The kind numbers belong to their pane: 4 is delisted goods in the
 * warehouse pane but a group in the local one. An unknown pane or kind gives an empty condition,
 * and the statement then lists the whole table.
 */
#include "goods/StockListStatement.h"

// Both tables are read with this list, so a column added here must exist in shortitem and in
// localshortitem.
const wchar_t* const kStockListColumns =
    L"id,banner,num_iid,title,nick,type,cid,seller_cids,props,pic_url,num,valid_thru,list_time,"
    L"delist_time,price,has_discount,has_invoice,has_warranty,has_showcase,modified,"
    L"approve_status,postage_id,outer_id,is_virtual,is_taobao,is_ex,sold_quantity,is_cspu,"
    L"dbcreated,dbmodified,itemfilename,dbstate,expandid,expandiid";

namespace {

// Each condition starts with a space, because BuildStockListSql appends it directly after "where".
std::wstring Banner(int state)
{
    return L" banner=" + std::to_wstring(state);
}

std::wstring OnSaleCondition(const GoodsSearchParam& record)
{
    const std::wstring onSale = std::to_wstring(GoodsState::OnSale);
    switch (record.kind) {
    case 1:
        return Banner(GoodsState::OnSale);
    case 2:
        return L" banner=" + onSale + L" and cid='" + std::to_wstring(record.itemCategoryId) + L"'";
    case 3:
        // Category 0 selects the goods whose list of shop categories is empty.
        if (record.shopCategoryId == 0)
            return L" (banner=" + onSale + L" and seller_cids='')";
        return L" (banner=" + onSale + L" and " + SellerCidsContain(record.shopCategoryId) + L")";
    default:
        return {};
    }
}

std::wstring WarehouseCondition(const GoodsSearchParam& record)
{
    switch (record.kind) {
    case 1:
        // Scheduled, never listed and delisted goods; sold-out and violating ones appear only
        // under kinds 7 and 8.
        return L" (banner=1 or banner=2 or banner=4)";
    case 4:
        return Banner(GoodsState::Delisted);
    case 5:
        return Banner(GoodsState::Scheduled);
    case 6:
        return Banner(GoodsState::NeverListed);
    case 7:
        return Banner(GoodsState::SoldOut);
    case 8:
        return Banner(GoodsState::Violation);
    default:
        return {};
    }
}

std::wstring LocalCondition(const GoodsSearchParam& record, TimeValue now)
{
    // In localshortitem state 8 means uploaded, while in shortitem the same number is sold out.
    const std::wstring uploaded = std::to_wstring(GoodsState::Uploaded);
    switch (record.kind) {
    case 1:
        return L" banner<>" + uploaded;
    case 2:
        return L" cid='" + std::to_wstring(record.itemCategoryId) + L"'";
    case 3:
        if (record.seconds == 0)
            return Banner(GoodsState::Uploaded);
        // A window of 86400 seconds goes back one day from now. The bound is compared as text, so
        // it relies on dbmodified being stored in the form FormatTime writes.
        return L" (banner=" + uploaded + L" and dbmodified >= '" +
               FormatTime(now - record.seconds) + L"')";
    case 4:
        // Ungrouped goods hold 0, as DeleteLocalGroup writes it, or an empty text; both are
        // listed.
        if (record.groupId == 0)
            return L" (banner<>" + uploaded + L" and (local_groupid=0 or local_groupid=''))";
        return L" (banner<>" + uploaded + L" and local_groupid=" + std::to_wstring(record.groupId) +
               L")";
    default:
        return {};
    }
}

} // namespace

std::wstring SellerCidsContain(int shopCategoryId)
{
    // The added commas make only whole ids match: for 12, the list "12,123" becomes ",12,123," and
    // contains ",12,", while "123" becomes ",123," and does not.
    return L"(','||seller_cids||',') like '%," + std::to_wstring(shopCategoryId) + L",%'";
}

std::wstring BuildStockListCondition(const GoodsSearchParam& record, TimeValue now)
{
    switch (record.pane) {
    case StockPane::OnSale:
        return OnSaleCondition(record);
    case StockPane::Warehouse:
        return WarehouseCondition(record);
    case StockPane::Local:
        return LocalCondition(record, now);
    default:
        return {};
    }
}

std::wstring BuildStockListSql(const GoodsSearchParam& record, TimeValue now)
{
    std::wstring sql =
        std::wstring(L"select ") + kStockListColumns +
        (record.pane == StockPane::Local ? L" from localshortitem" : L" from shortitem");
    const std::wstring condition = BuildStockListCondition(record, now);
    if (!condition.empty())
        sql += L" where" + condition;
    return sql + L" order by dbmodified DESC;";
}
