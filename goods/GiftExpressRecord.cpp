/*
 * Fills the cells of one price list row, converting cents to yuan (1250 becomes 12.5).
 */
#include "goods/GiftExpressRecord.h"

#include <initializer_list>

CGiftExpressRecord::CGiftExpressRecord(const GiftExpressLine& line, bool isDefault)
    : CDReportRecordBase(kDataItemCount, false), m_group(line.groupCaption),
      m_goodsName(line.info.goods_name), m_goodsPrice(line.info.goods_price / 100.0),
      m_totalPrice(double(line.TotalPrice()) / 100.0), m_info(line.info)
{
    if (isDefault) {
        m_selection.SetValue(kDefaultCaption);
        m_selection.SetBold(true);
        m_selection.SetTextColor(ReportRgb(0, 0, 255));
    } else {
        // IsDefault() is derived from this flag, so the default row must never get a checkbox.
        m_selection.HasCheckbox(true);
    }
    // The order here is the column order.
    for (CXTPReportRecordItem* item : std::initializer_list<CXTPReportRecordItem*>{
             &m_group, &m_goodsName, &m_goodsPrice, &m_totalPrice, &m_selection})
        AddItem(item);
}
