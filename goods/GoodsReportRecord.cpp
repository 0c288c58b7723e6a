/*
 * Turns a result row of the goods report into a row of the grid. ReadGoodsReportRow copies the
 * fields by position into a plain GoodsReportRow, and the CGoodsReportRecord constructor moves its
 * texts into cells, parses the two amounts and builds the thumbnail markup. The cells are added in
 * the order of kGoodsReportColumns, so the two must change together.
 */
#include "goods/GoodsReportRecord.h"

#include "common/MarkupEscape.h"
#include "common/TextConversion.h"
#include "db/CppSQLite3.h"

#include <cstdlib>

const GoodsReportColumn kGoodsReportColumns[kGoodsReportColumnCount] = {
    {L"标题", L"title", 380, 700},
    {L"货号", L"outer_iid", 80, 701},
    {L"短标题", L"sub_title", 120, kGoodsShortTitleKind},
    {L"单价", L"pice", 80, 702},
    {L"销售量", L"sum_num", 80, 703},
    {L"销售额", L"sum_sale", 80, 704},
};

namespace {

double ParseNumber(const std::wstring& text)
{
    // Text that does not start with a number gives 0; what follows a number is ignored.
    return std::wcstod(text.c_str(), nullptr);
}

} // namespace

GoodsReportRow ReadGoodsReportRow(const CppSQLite3Table& table)
{
    GoodsReportRow row;
    // The second argument replaces a null field, such as the short title of an item for which the
    // left join found no row.
    auto text = [&](int field) { return Utf8ToWide(table.getStringField(field, "")); };
    row.numIid = text(0);
    row.title = text(1);
    row.price = text(2);
    row.quantity = table.getIntField(3, 0);
    row.sales = text(4);
    row.outerIid = text(5);
    row.picturePath = text(6);
    row.shortTitle = text(7);
    return row;
}

CGoodsReportRecord::CGoodsReportRecord(GoodsReportRow row)
    : CDReportRecordBase(kGoodsReportColumnCount, true), m_title(std::move(row.title)),
      m_outerIid(std::move(row.outerIid)), m_shortTitle(std::move(row.shortTitle)),
      m_price(ParseNumber(row.price)), m_quantity(row.quantity), m_sales(ParseNumber(row.sales)),
      m_picturePath(std::move(row.picturePath)), m_numIid(std::move(row.numIid))
{
    for (CXTPReportRecordItem* item : std::initializer_list<CXTPReportRecordItem*>{
             &m_title, &m_outerIid, &m_shortTitle, &m_price, &m_quantity, &m_sales})
        AddItem(item);
    // Taken from the member, because row.numIid has already been moved from.
    m_key = m_numIid;
    LoadPreviewText();
}

void CGoodsReportRecord::LoadPreviewText()
{
    m_previewText = GoodsThumbnailMarkup(m_picturePath);
}

std::wstring GoodsThumbnailMarkup(const std::wstring& picturePath)
{
    // The suffix is added to the full name, extension included: a.jpg becomes a.jpg_sum.jpg.
    return L"<Border HorizontalAlignment='Left' VerticalAlignment='Center'><Image "
           L"Source='file://" +
           EscapeMarkupText(picturePath + L"_sum.jpg") +
           L"' Height='80' Width='80' Stretch='Uniform'/></Border>";
}
