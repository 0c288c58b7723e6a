#pragma once

// CBatchPackageReportRecord: one row of the batch list: 10 cells in the
// order of kBatchListColumns, keyed by the batch id. When packages of the
// batch were removed since it was built, the package count is drawn bold in
// blue and the goods and order counts bold in red. UI thread only.

#include "packages/PackageListRows.h"
#include "trades/ListCellRecord.h"

class CBatchPackageReportRecord : public CListCellRecord<BatchPackageRow> {
public:
    /// COLORREF values of the counts of a batch that lost packages.
    static constexpr std::uint32_t kLostPackagesColor = 0xff0000; ///< blue
    static constexpr std::uint32_t kLostGoodsColor = 0x0000ff;    ///< red

    CBatchPackageReportRecord();

    /// Fills the cells, the counts' style and the key.
    void SetRow(BatchPackageRow row);

    int BatchId() const { return m_batchId; }
    const std::wstring& Desc() const { return m_desc; }

private:
    int m_batchId = 0;
    std::wstring m_desc;
};
