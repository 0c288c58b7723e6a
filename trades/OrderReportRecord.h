#pragma once

// COrderReportRecord: one row of the sub-order list: a tick box and 50 cells
// in the order of kOrderListColumns, filled from a CTBOrderItem, keyed by the
// oid, with the sub-order's markup as its preview. Built on the list view's
// worker; once added to a grid, UI thread only.

#include "db/TBOrderItem.h"
#include "trades/ListCellRecord.h"

class COrderReportRecord : public CListCellRecord<CTBOrderItem> {
public:
    COrderReportRecord();

    /// Fills the cells, the colours and the preview and sets the key to the
    /// oid. The row's texts move into the cells (a list's row is used once).
    void FillFromRow(CTBOrderItem row);
};
