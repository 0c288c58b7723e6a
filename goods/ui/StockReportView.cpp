/*
 * Fills the stock grid from database rows in two steps. ReadRow copies a table row into a plain
 * StockRow without touching the grid, and AddRecordFromRow later turns that row into a grid
 * record. The split keeps window work off the loader thread.
 */
#include "goods/ui/StockReportView.h"

#include "common/TextConversion.h"
#include "db/CppSQLite3.h"
#include "db/ShortItemRecord.h"
#include "goods/StockReportRecord.h"

namespace {

struct StockRow : CDReportRowData {
    ShortItemRecord item;
};

} // namespace

CStockReportView::~CStockReportView()
{
    // The loader calls the ReadRow override, so it must stop while this class still exists; in the
    // base's destructor the override would already be gone.
    StopLoader();
}

void CStockReportView::CreateColumns(int first)
{
    CDReportCtrlBase& grid = GetReportCtrl();
    for (int i = 0; i < kStockReportColumnCount; ++i) {
        const StockReportColumn& column = kStockReportColumns[i];
        // Column numbers start at first: with first = 1, table entry 0 becomes column 1 and entry
        // 1 column 2.
        grid.AddColumn(std::make_unique<CDReportColumn>(first + i, column.caption, column.width,
                                                        column.autoSize, -1, column.sortable));
    }
    grid.SetLayoutId(kStockReportLayoutId);
}

std::unique_ptr<CDReportRowData> CStockReportView::ReadRow(CppSQLite3Table& table)
{
    auto row = std::make_unique<StockRow>();
    ShortItemRecord& item = row->item;
    // Both helpers read the next field and advance the counter: id takes field 0, banner 1,
    // num_iid 2. Dropping or moving one line shifts the meaning of those after it. Null fields
    // become 0 or an empty text.
    int field = 0;
    auto number = [&] { return table.getIntField(field++, 0); };
    auto text = [&] { return Utf8ToWide(table.getStringField(field++, "")); };
    item.id = number();
    item.banner = number();
    item.num_iid = text();
    item.title = text();
    item.nick = text();
    item.type = text();
    item.cid = text();
    item.seller_cids = text();
    item.props = text();
    item.pic_url = text();
    item.num = number();
    item.valid_thru = number();
    item.list_time = text();
    item.delist_time = text();
    item.price = text();
    item.has_discount = number() != 0;
    item.has_invoice = number() != 0;
    item.has_warranty = number() != 0;
    item.has_showcase = number() != 0;
    item.modified = text();
    item.approve_status = text();
    item.postage_id = text();
    item.outer_id = text();
    item.is_virtual = number() != 0;
    item.is_taobao = number() != 0;
    item.is_ex = number() != 0;
    item.sold_quantity = number();
    item.is_cspu = number() != 0;
    item.dbcreated = text();
    item.dbmodified = text();
    item.itemfilename = text();
    item.dbstate = number();
    item.expandid = number();
    item.expandiid = text();
    return row;
}

void CStockReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    // The cast relies on ReadRow making nothing but StockRow objects. The row is destroyed when
    // this returns.
    GetReportCtrl().AddRecord(
        std::make_unique<CStockReportRecord>(static_cast<StockRow&>(*row).item));
}
