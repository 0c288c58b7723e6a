/*
 * Turns ticked rows into packages and changes the grouping of ticked rows. Both collectors refill
 * one working package from a record's cells and kept texts and append copies of it to the caller's
 * list. The group collector keeps a package open while it walks the rows and closes it at the next
 * receiver heading or at the end, with a tid and oid map filled alongside. Splitting and merging
 * gather their records first and then set the group mode on the receiver items, which a later
 * collection reads back as the package type.
 */
#include "trades/GroupOrderPackages.h"

#include "common/AppUserList.h"
#include "common/ReportGridCore.h"
#include "db/TidOidMap.h"
#include "db/UserDB.h"
#include "trades/GroupOrderColumns.h"
#include "trades/GroupOrderReportRecord.h"

#include <string_view>
#include <vector>

namespace {

bool IsReceiverHeading(const CReportRow& row)
{
    return row.IsGroupRow() &&
           std::wstring_view(row.groupCaption).starts_with(kReceiverHeadingPrefix);
}

bool IsTicked(const CDReportRecordBase& record)
{
    return record.HasTickBox() && record.m_tick.IsChecked();
}

// The cast is unchecked: a record of another class here would be undefined behaviour, not an
// error.
CGroupOrderReportRecord& GroupRecord(CDReportRecordBase& record)
{
    return static_cast<CGroupOrderReportRecord&>(record);
}

int Quantity(const CGroupOrderReportRecord& record)
{
    return int(static_cast<const CXTPReportRecordItemNumber*>(record.CellItem(GroupOrderCell::Num))
                   ->GetValue());
}

// The fields every package starts from.
CPackageInfo WorkingPackage()
{
    CPackageInfo package;
    package.is_express_print = 0;
    package.express_facesheet_templateid = -1;
    package.is_invoice_print = 0;
    package.invoice_facesheet_templateid = -1;
    return package;
}

// Assigns instead of appending, so a reused working package drops the lists of the group before.
// The tidcount of 1 is provisional when collecting by group, since ClosePackage replaces it with
// the map's count.
void FillFirstOrder(CPackageInfo& package, const CGroupOrderReportRecord& record,
                    const CAppUserList& users)
{
    const GroupOrderKeptTexts& kept = record.Kept();
    const int quantity = Quantity(record);
    package.type = record.Receiver().GetGroupMode();
    package.tid = kept.tid;
    package.tidcount = 1;
    package.oidcount = 1;
    package.oids = record.CellText(GroupOrderCell::Oid);
    package.buyer_nick = record.CellText(GroupOrderCell::BuyerNick);
    package.seller_nick = record.CellText(GroupOrderCell::SellerNick);
    package.user_id = users.GetAppUserIdByNick(package.seller_nick);
    package.receiver_name = kept.receiver_name;
    package.receiver_state = kept.receiver_state;
    package.receiver_address = kept.receiver_address;
    package.receiver_mobile = kept.receiver_mobile;
    package.receiver_phone = kept.receiver_phone;
    package.receiver_town = kept.receiver_town;
    package.receiver_city = kept.receiver_city;
    package.receiver_district = kept.receiver_district;
    package.encrypt_receiver_name = kept.encrypt_receiver_name;
    package.encrypt_receiver_address = kept.encrypt_receiver_address;
    package.encrypt_receiver_mobile = kept.encrypt_receiver_mobile;
    package.encrypt_receiver_phone = kept.encrypt_receiver_phone;
    package.encrypt_buyer_nick = kept.encrypt_buyer_nick;
    package.seller_flags = record.CellItem(GroupOrderCell::SellerFlag)->GetGroupCaption();
    package.num_iids = record.CellText(GroupOrderCell::NumIid);
    package.titles = record.CellText(GroupOrderCell::Title);
    package.pic_paths = kept.pic_path;
    package.nums = std::to_wstring(quantity);
    package.goods_num = quantity;
    package.sku_property_names = record.CellText(GroupOrderCell::SkuProperties);
    // An order without SKU properties shows its meal name instead, so an empty SKU text with the
    // meal "Set A" gives "Set A".
    if (package.sku_property_names.empty())
        package.sku_property_names = record.CellText(GroupOrderCell::ItemMeal);
    package.outer_iids = record.CellText(GroupOrderCell::OuterIid);
}

// Extends the comma lists, so FillFirstOrder must have run on this package. Quantities 2 and 3 end
// as nums "2,3", goods_num 5 and oidcount 2. An empty text still adds its comma, and the receiver
// fields stay those of the first row.
void AddFurtherOrder(CPackageInfo& package, const CGroupOrderReportRecord& record)
{
    const int quantity = Quantity(record);
    package.oidcount += 1;
    package.oids += L"," + record.CellText(GroupOrderCell::Oid);
    package.num_iids += L"," + record.CellText(GroupOrderCell::NumIid);
    package.titles += L"," + record.CellText(GroupOrderCell::Title);
    package.pic_paths += L"," + record.Kept().pic_path;
    package.nums += L"," + std::to_wstring(quantity);
    package.goods_num += quantity;
    package.sku_property_names += L"," + record.CellText(GroupOrderCell::SkuProperties);
    package.outer_iids += L"," + record.CellText(GroupOrderCell::OuterIid);
}

// The trades' custom texts, run together in the map's order; a trade no
// longer stored adds nothing.
void SetCustomTexts(CPackageInfo& package, const std::vector<std::wstring>& tids, CUserDB* db)
{
    package.custom1.clear();
    package.custom2.clear();
    package.custom3.clear();
    // The texts are cleared before this test so that a reused package does not keep those of the
    // previous group when there is no database.
    if (!db)
        return;
    for (const std::wstring& tid : tids) {
        if (std::unique_ptr<TradeRecord> trade = db->LoadTrade(tid)) {
            package.custom1 += trade->custom1;
            package.custom2 += trade->custom2;
            package.custom3 += trade->custom3;
        }
    }
}

void ClosePackage(CPackageInfo& package, const CTidOidMap& map, CUserDB* db,
                  CPackageInfoList& packages)
{
    // The trades of a group are known only once its last row is in the map, so the count, the JSON
    // and the custom texts are set here.
    std::vector<std::wstring> tids;
    package.tidcount = map.GetTids(tids);
    package.tidex = map.ToJson();
    SetCustomTexts(package, tids, db);
    // The list gets a copy, which leaves the working package free for the next group.
    packages.AddTail(std::make_unique<CPackageInfo>(package));
}

} // namespace

int CollectPackagesByGroup(const CReportGridCore& grid, const GroupOrderPackageSources& sources,
                           CPackageInfoList& packages)
{
    // The caller's list may already hold packages, so the result is the growth from here.
    const size_t before = packages.GetCount();
    CPackageInfo package = WorkingPackage();
    CTidOidMap map;
    bool open = false;
    for (const CReportRow& row : grid.GetRows()) {
        // A heading closes a package only if a ticked row opened one, so groups without ticks
        // yield nothing. Headings of other grouping levels do not end the package.
        if (IsReceiverHeading(row) && open) {
            ClosePackage(package, map, sources.tradeDB, packages);
            open = false;
        }
        if (!row.record || !IsTicked(*row.record))
            continue;
        const CGroupOrderReportRecord& record = GroupRecord(*row.record);
        // The first ticked row after a receiver heading starts the package and empties the map.
        // Heading, ticked, unticked, ticked, heading, ticked gives two packages, with oidcount 2
        // and 1.
        if (!open) {
            map.Clear();
            FillFirstOrder(package, record, sources.users);
            open = true;
        } else {
            AddFurtherOrder(package, record);
        }
        map.AddOid(record.Kept().tid, record.Kept().oid);
    }
    // No heading follows the last group, so its package is closed here.
    if (open)
        ClosePackage(package, map, sources.tradeDB, packages);
    return int(packages.GetCount() - before);
}

int CollectPackagesPerUnit(const CReportGridCore& grid, const GroupOrderPackageSources& sources,
                           CPackageInfoList& packages)
{
    const size_t before = packages.GetCount();
    CPackageInfo package = WorkingPackage();
    for (const auto& stored : grid.GetRecords()) {
        if (!IsTicked(*stored))
            continue;
        const CGroupOrderReportRecord& record = GroupRecord(*stored);
        FillFirstOrder(package, record, sources.users);
        package.nums = L"1";
        package.goods_num = 1;
        // A fresh map for each record keeps tidex to this one order.
        CTidOidMap map;
        map.AddOid(record.Kept().tid, record.Kept().oid);
        package.tidex = map.ToJson();
        package.tidcount = 1;
        package.custom1.clear();
        package.custom2.clear();
        package.custom3.clear();
        // A quantity of 3 appends three equal packages of one unit; zero or less appends none.
        for (int unit = 0; unit < Quantity(record); ++unit)
            packages.AddTail(std::make_unique<CPackageInfo>(package));
    }
    return int(packages.GetCount() - before);
}

int SplitTickedOrders(CReportGridCore& grid)
{
    std::vector<CGroupOrderReportRecord*> split;
    std::vector<CGroupOrderReportRecord*> ticked;
    int recordRows = 0;
    auto endGroup = [&] {
        // A group with a single row is already on its own and is left alone. With three rows, one
        // ticked moves that one, while three ticked start at index 1 and move two.
        if (!ticked.empty() && recordRows > 1) {
            // A group ticked throughout keeps its first row.
            const size_t first = int(ticked.size()) == recordRows ? 1 : 0;
            split.insert(split.end(), ticked.begin() + first, ticked.end());
        }
        ticked.clear();
        recordRows = 0;
    };
    for (const CReportRow& row : grid.GetRows()) {
        if (IsReceiverHeading(row))
            endGroup();
        if (!row.record)
            continue;
        // Unticked rows count too, because the size of the whole group decides whether it can be
        // split.
        ++recordRows;
        if (IsTicked(*row.record))
            ticked.push_back(&GroupRecord(*row.record));
    }
    // Settles the last group, which no heading ends.
    endGroup();
    // The modes change only after the walk, when each group has been counted.
    for (CGroupOrderReportRecord* record : split)
        record->Receiver().SetGroupMode(CReportRecordItemTradeInfo::Split, std::wstring());
    return int(split.size());
}

MergeOutcome MergeTickedOrders(CReportGridCore& grid)
{
    std::vector<CGroupOrderReportRecord*> ticked;
    std::wstring buyer;
    std::wstring mergeText;
    for (const CReportRow& row : grid.GetRows()) {
        if (!row.record || !IsTicked(*row.record))
            continue;
        CGroupOrderReportRecord& record = GroupRecord(*row.record);
        const std::wstring& nick = record.CellText(GroupOrderCell::BuyerNick);
        if (buyer.empty()) {
            buyer = nick;
            mergeText += record.Kept().oid;
        } else {
            // Returning here leaves the grid untouched, as no group mode is set before all ticked
            // rows have passed.
            if (nick != buyer)
                return MergeOutcome::BuyersDiffer;
            mergeText += L"," + record.Kept().oid;
        }
        ticked.push_back(&record);
    }
    if (ticked.empty())
        return MergeOutcome::NothingTicked;
    // A second pass is needed because each record gets the complete text: ticked oids 11, 12 and
    // 15 all receive "11,12,15".
    for (CGroupOrderReportRecord* record : ticked)
        record->Receiver().SetGroupMode(CReportRecordItemTradeInfo::Merged, mergeText);
    return MergeOutcome::Merged;
}
