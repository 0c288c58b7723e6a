#pragma once

// CLogisticsRecord: one row of the editable waybill list: waybill, order and
// sub-order numbers (editable in place), the result of the last attempt, the
// send state, and the last failure's reason in the preview line. Owned by
// the list on the UI thread; workers copy it through the dialog's calls.

#include "common/ReportRecordBase.h"
#include "shipping/WaybillListSend.h"

class CLogisticsRecord : public CDReportRecordBase {
public:
    explicit CLogisticsRecord(const WaybillListRow& row);

    /// The row as the cells stand now.
    WaybillListRow Row() const;
    /// Shows the outcome of an attempt; nothing when none was made.
    void Apply(const WaybillListOutcome& outcome);

    CXTPReportRecordItemText waybill_code;
    CXTPReportRecordItemText tid;
    CXTPReportRecordItemText oid;
    CXTPReportRecordItemText result;
    int32_t send_state = kRowNotSent;
};
