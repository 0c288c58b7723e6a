/*
 * Turns the rows of the goods statement into grid records. ReadRow packs each table row into a
 * GoodsRow, and AddRecordFromRow later moves its content into a record, so the two must agree on
 * that type.
 */
#include "goods/ui/GoodsReportView.h"

#include "goods/GoodsReportRecord.h"

namespace {

struct GoodsRow : CDReportRowData {
    GoodsReportRow row;
};

} // namespace

void CGoodsReportView::CreateColumns(int first)
{
    CDReportCtrlBase& grid = GetReportCtrl();
    grid.EnableMarkup(true);
    grid.GetCore().SetPreviewMode(true);
    for (int i = 0; i < kGoodsReportColumnCount; ++i) {
        const GoodsReportColumn& def = kGoodsReportColumns[i];
        auto column =
            std::make_unique<CDReportColumn>(first + i, def.caption, def.width, false, -1, true);
        column->m_tag = def.kind;
        // Set on the column here and again on each record's short title item in AddRecordFromRow.
        column->SetEditable(def.kind == kGoodsShortTitleKind);
        grid.AddColumn(std::move(column));
    }
    grid.SetLayoutId(kGoodsReportLayoutId);
}

std::unique_ptr<CDReportRowData> CGoodsReportView::ReadRow(CppSQLite3Table& table)
{
    auto row = std::make_unique<GoodsRow>();
    row->row = ReadGoodsReportRow(table);
    return row;
}

void CGoodsReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    // The unchecked cast relies on ReadRow making nothing but GoodsRow objects.
    auto record = std::make_unique<CGoodsReportRecord>(std::move(static_cast<GoodsRow&>(*row).row));
    record->m_shortTitle.SetEditable(true);
    record->ShowPreview(true);
    GetReportCtrl().AddRecord(std::move(record));
}
