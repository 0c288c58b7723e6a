#pragma once

// CStockReportRecord: one goods row of the stock list: the row number and
// tick box, then the 18 cells of the list's columns; its key is num_iid.
// kStockReportColumns is the column table of the list, in cell order.

#include "common/ReportRecordBase.h"
#include "db/ShortItemRecord.h"

#include <memory>
#include <vector>

struct StockReportColumn {
    const wchar_t* caption;
    const wchar_t* field;
    int width;
    bool autoSize;
    bool sortable;
};

inline constexpr int kStockReportColumnCount = 18;
extern const StockReportColumn kStockReportColumns[kStockReportColumnCount];
/// The grid layout the stock list saves its columns under.
inline constexpr int kStockReportLayoutId = 1;

class CStockReportRecord : public CDReportRecordBase {
public:
    explicit CStockReportRecord(const ShortItemRecord& item);

private:
    std::vector<std::unique_ptr<CXTPReportRecordItem>> m_cells;
};
