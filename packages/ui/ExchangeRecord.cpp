/*
 * Fills one grid row from a package: trade id, counts and goods summary are taken once at
 * construction, while SetState replaces the receiver texts, the preview line and the error mark
 * together.
 */
#include "packages/ui/ExchangeRecord.h"

#include "packages/PackageGoodsText.h"

CExchangeRecord::CExchangeRecord(CPackageInfo& package, const ExchangeRowState& state)
    : CDReportRecordBase(kColumnCount, false), m_package(package), m_tid(package.tid),
      m_oidcount(package.oidcount), m_goodsNum(package.goods_num),
      m_goods(BuildGoodsSummary(package))
{
    m_key = package.tid;
    // The order of AddItem decides which item ColumnText finds, so it has to match the column
    // order in CExchangeReportCtrl::CreateColumns.
    for (CXTPReportRecordItem* item : {static_cast<CXTPReportRecordItem*>(&m_name),
                                       static_cast<CXTPReportRecordItem*>(&m_mobile),
                                       static_cast<CXTPReportRecordItem*>(&m_address),
                                       static_cast<CXTPReportRecordItem*>(&m_tid),
                                       static_cast<CXTPReportRecordItem*>(&m_oidcount),
                                       static_cast<CXTPReportRecordItem*>(&m_goodsNum),
                                       static_cast<CXTPReportRecordItem*>(&m_goods)})
        AddItem(item);
    SetState(state);
}

void CExchangeRecord::SetState(const ExchangeRowState& state)
{
    m_name.SetValue(state.name);
    m_mobile.SetValue(state.mobile);
    m_address.SetValue(state.address);
    m_previewText = state.preview;
    m_errorMark = state.error ? 1 : 0;
    // An empty preview hides the line, so a later state without an error also takes the old error
    // text away.
    ShowPreview(!state.preview.empty());
}

const std::wstring& CExchangeRecord::ColumnText(int n) const
{
    // Item indexes run one ahead of n: 0 reads item 1, the name, and 6 reads item 7, the goods
    // summary.
    const CXTPReportRecordItem* item = GetItem(n + 1);
    static const std::wstring empty;
    return item ? item->GetCaption() : empty;
}
