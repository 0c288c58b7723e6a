/*
 * Fills one grid row from a package. Receiver, trade, count and goods cells are set at
 * construction only, while the waybill cell, preview line and error mark come from the row state
 * and can change later through SetState.
 */
#include "packages/ui/PackageRecord.h"

#include "packages/PackageGoodsText.h"

CPackageRecord::CPackageRecord(CPackageInfo& package, const PackageRowState& state)
    : CDReportRecordBase(kColumnCount, false), m_package(package), m_name(package.receiver_name),
      m_mobile(package.receiver_mobile),
      m_address(package.receiver_state + package.receiver_city + package.receiver_district +
                package.receiver_town + package.receiver_address),
      m_tid(package.tid), m_oidcount(package.oidcount), m_goodsNum(package.goods_num),
      m_goods(BuildGoodsSummary(package))
{
    m_key = std::to_wstring(package.id);
    // The order here is the order ColumnText counts in: 0 is the waybill, 7 the goods summary.
    for (CXTPReportRecordItem* item : {static_cast<CXTPReportRecordItem*>(&m_waybill),
                                       static_cast<CXTPReportRecordItem*>(&m_name),
                                       static_cast<CXTPReportRecordItem*>(&m_mobile),
                                       static_cast<CXTPReportRecordItem*>(&m_address),
                                       static_cast<CXTPReportRecordItem*>(&m_tid),
                                       static_cast<CXTPReportRecordItem*>(&m_oidcount),
                                       static_cast<CXTPReportRecordItem*>(&m_goodsNum),
                                       static_cast<CXTPReportRecordItem*>(&m_goods)})
        AddItem(item);
    SetState(state);
}

void CPackageRecord::SetState(const PackageRowState& state)
{
    m_waybill.SetValue(state.waybill);
    m_previewText = state.preview;
    m_errorMark = state.error ? 1 : 0;
    // A state with an empty preview hides the line again, so an earlier error does not linger.
    ShowPreview(!state.preview.empty());
}

const std::wstring& CPackageRecord::ColumnText(int n) const
{
    // The eight cells start at item 1, so n = 0 reads the waybill and n = 7 the goods summary. The
    // empty text is static because a reference is returned.
    const CXTPReportRecordItem* item = GetItem(n + 1);
    static const std::wstring empty;
    return item ? item->GetCaption() : empty;
}
