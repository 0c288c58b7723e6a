#pragma once

// CTradeReportRecord: one row of the trade list: 45 cells in the order of
// kTradeListColumns, filled from a TradeRecord, keyed by the tid. The
// preview (the trade's sub-orders as markup) is read from the trade database
// only when it is first shown. Built on the list view's worker; once added
// to a grid, UI thread only.

#include "db/TradeRecord.h"
#include "db/UserDB.h"
#include "trades/ListCellRecord.h"

#include <functional>

/// The background of a trade marked hidden.
inline constexpr std::uint32_t kHiddenTradeBackColor = ReportRgb(205, 182, 141);

class CTradeReportRecord : public CListCellRecord<TradeRecord> {
public:
    /// Where previews are read from (null: no preview). Set by the list window.
    using DatabaseSource = std::function<CUserDB*()>;
    static void SetPreviewDatabase(DatabaseSource source);

    CTradeReportRecord();

    /// Fills the cells and the colours and sets the key to the tid. The row's
    /// texts move into the cells (a list's row is used once).
    void FillFromRow(TradeRecord row);
    /// Reads the trade with its sub-orders once; a trade no longer stored
    /// leaves the preview empty.
    void LoadPreviewText() override;
};
