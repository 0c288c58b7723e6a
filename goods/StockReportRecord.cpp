/*
 * Builds one grid row of the stock list from a database record and defines the table that
 * describes the grid's columns. The constructor makes one cell per column, passes the raw pointers
 * to the base class and keeps the cells themselves in m_cells. Table and constructor are tied by
 * position alone, so a column added, moved or removed in one needs the same change in the other
 * and in the column count.
 */
#include "goods/StockReportRecord.h"

#include "common/ReportRecordItemValues.h"

#include <cwchar>

// The two flags are autoSize, then sortable: the num_iid column starts 80 wide, may be resized to
// fit and cannot be sorted by.
const StockReportColumn kStockReportColumns[kStockReportColumnCount] = {
    {L"标题", L"title", 300, true, true},         {L"宝贝id", L"num_iid", 80, true, false},
    {L"外部编码", L"outer_id", 60, true, true},   {L"类目", L"cid", 60, true, false},
    {L"价格", L"price", 50, false, true},         {L"销售量", L"sold_quantity", 50, false, true},
    {L"数量", L"num", 50, false, true},           {L"线上更新时间", L"modified", 80, true, true},
    {L"打折", L"has_discount", 30, false, true},  {L"发票", L"has_invoice", 30, false, true},
    {L"保修", L"has_warranty", 30, false, true},  {L"橱窗", L"has_showcase", 30, false, true},
    {L"状态", L"dbstate", 50, true, true},        {L"本地修改时间", L"dbmodified", 80, true, true},
    {L"线上状态", L"banner", 80, true, true},     {L"上架时间", L"list_time", 80, true, true},
    {L"邮费模板", L"postage_id", 80, true, true}, {L"卖家", L"nick", 80, true, true},
};

CStockReportRecord::CStockReportRecord(const ShortItemRecord& item)
    : CDReportRecordBase(kStockReportColumnCount, true)
{
    m_key = item.num_iid;
    auto text = [](const std::wstring& value) {
        return std::make_unique<CXTPReportRecordItemText>(value);
    };
    auto number = [](double value) { return std::make_unique<CXTPReportRecordItemNumber>(value); };
    auto yesNo = [](bool value) { return std::make_unique<CReportRecordItemBoolean>(value); };
    // The pushes follow the table: title fills column 0 and nick column 17. A price text that
    // holds no number parses to 0.
    m_cells.push_back(text(item.title));
    m_cells.push_back(text(item.num_iid));
    m_cells.push_back(text(item.outer_id));
    m_cells.push_back(text(item.cid));
    // Double precision: a single-precision price shows 16777217.00 as 16777216.00.
    m_cells.push_back(
        std::make_unique<CReportRecordItemPrice>(wcstod(item.price.c_str(), nullptr)));
    m_cells.push_back(number(item.sold_quantity));
    m_cells.push_back(number(item.num));
    m_cells.push_back(text(item.modified));
    m_cells.push_back(yesNo(item.has_discount));
    m_cells.push_back(yesNo(item.has_invoice));
    m_cells.push_back(yesNo(item.has_warranty));
    m_cells.push_back(yesNo(item.has_showcase));
    m_cells.push_back(number(item.dbstate));
    m_cells.push_back(text(item.dbmodified));
    m_cells.push_back(number(item.banner));
    m_cells.push_back(text(item.list_time));
    m_cells.push_back(text(item.postage_id));
    m_cells.push_back(text(item.nick));
    // The pointers stay valid although m_cells grew while being filled, because growth moves the
    // unique_ptrs and not the cells they point to.
    for (const auto& cell : m_cells)
        AddItem(cell.get());
}
