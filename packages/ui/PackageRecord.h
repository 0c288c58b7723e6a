#pragma once

// CPackageRecord: one row of the package builder's grid, bound to its
// package (not owned): waybill state or number, receiver, address, trade id,
// sub-order and item counts, goods summary. The preview line carries the
// row's error; the error mark flags a failed row. Built on the worker, then
// owned by the grid on the UI thread.

#include "common/ReportRecordBase.h"
#include "db/PackageInfo.h"
#include "packages/PackageBatchBuild.h"

class CPackageRecord : public CDReportRecordBase {
public:
    static constexpr int kColumnCount = 8;

    CPackageRecord(CPackageInfo& package, const PackageRowState& state);

    void SetState(const PackageRowState& state);
    void LoadPreviewText() override {}

    CPackageInfo& Package() const { return m_package; }
    const std::wstring& WaybillCaption() const { return m_waybill.GetValue(); }
    bool HasErrorMark() const { return m_errorMark != 0; }
    /// The text of column n (0-7).
    const std::wstring& ColumnText(int n) const;

private:
    CPackageInfo& m_package;
    CXTPReportRecordItemText m_waybill;
    CXTPReportRecordItemText m_name;
    CXTPReportRecordItemText m_mobile;
    CXTPReportRecordItemText m_address;
    CXTPReportRecordItemText m_tid;
    CXTPReportRecordItemNumber m_oidcount;
    CXTPReportRecordItemNumber m_goodsNum;
    CXTPReportRecordItemText m_goods;
};
