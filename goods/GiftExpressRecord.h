#pragma once

// CGiftExpressRecord: one goods line of the gift site's price list in the
// express choice grid: the group heading (express name and price), the goods
// name, the goods price, the total of both, and the selection cell: an
// unticked box, or "默认选择" in bold blue on the current default (no box).
// Built on any thread; the grid owns it on the UI thread.

#include "common/ReportRecordBase.h"
#include "goods/GiftExpressChoice.h"

class CGiftExpressRecord : public CDReportRecordBase {
public:
    static constexpr int kDataItemCount = 5;
    static constexpr const wchar_t* kDefaultCaption = L"默认选择";

    CGiftExpressRecord(const GiftExpressLine& line, bool isDefault);

    bool IsDefault() const { return !m_selection.HasCheckbox(); }

    CXTPReportRecordItemText m_group;
    CXTPReportRecordItemText m_goodsName;
    CReportRecordItemPrice m_goodsPrice;
    CReportRecordItemPrice m_totalPrice;
    CXTPReportRecordItemText m_selection;
    GiftExpressInfo m_info;
};
