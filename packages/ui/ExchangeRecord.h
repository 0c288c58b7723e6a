#pragma once

// CExchangeRecord: one row of the exchange-sheet builder's grid, bound to its
// package (not owned): receiver name, mobile and address (the masked ones
// after loading, the sheet's once it is made), trade id, sub-order and item
// counts, goods summary. The preview line carries the row's error; the error
// mark flags a failed row. Built on the worker, then owned by the grid on
// the UI thread.

#include "common/ReportRecordBase.h"
#include "db/PackageInfo.h"
#include "packages/ExchangeSheetBuild.h"

class CExchangeRecord : public CDReportRecordBase {
public:
    static constexpr int kColumnCount = 7;

    CExchangeRecord(CPackageInfo& package, const ExchangeRowState& state);

    void SetState(const ExchangeRowState& state);
    void LoadPreviewText() override {}

    CPackageInfo& Package() const { return m_package; }
    bool HasErrorMark() const { return m_errorMark != 0; }
    /// The text of column n (0-6).
    const std::wstring& ColumnText(int n) const;

private:
    CPackageInfo& m_package;
    CXTPReportRecordItemText m_name;
    CXTPReportRecordItemText m_mobile;
    CXTPReportRecordItemText m_address;
    CXTPReportRecordItemText m_tid;
    CXTPReportRecordItemNumber m_oidcount;
    CXTPReportRecordItemNumber m_goodsNum;
    CXTPReportRecordItemText m_goods;
};
