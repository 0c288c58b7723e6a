#pragma once

// What the trade workspace's list windows show, for the window tests: the
// keys of the rows in display order, and the wait for a load to end.

#include "tests/ui/UiTestPump.h"
#include "trades/ui/ListReportFrame.h"
#include "ui/DReportCtrlBase.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DReportRows.h"

#include <string>
#include <vector>

namespace daxtest {

/// The text the lists show once a load ended (with or without rows).
inline constexpr const char* kListNothingFound = "没有找到符合条件的订单";

inline CDReportCtrlBase& ListGrid(CListReportFrame* frame)
{
    return frame->GetView()->GetReportCtrl();
}

/// The keys (tid or oid) of the rows as the grid shows them.
inline std::vector<std::wstring> ListKeys(CListReportFrame* frame)
{
    std::vector<std::wstring> keys;
    for (const CReportRow& row : ListGrid(frame).GetCore().GetRows())
        if (row.record)
            keys.push_back(row.record->m_key);
    return keys;
}

/// Waits until the list ended its load with this many rows, painting again.
inline bool ListLoaded(CListReportFrame* frame, size_t rows)
{
    return PumpUntil([&] {
        return ListGrid(frame).GetEmptyGridText() == wxString::FromUTF8(kListNothingFound) &&
               ListGrid(frame).GetCore().GetRecords().size() == rows &&
               !ListGrid(frame).GetRowsWindow()->IsFrozen();
    });
}

} // namespace daxtest
