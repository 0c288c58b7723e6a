/*
 * Holds one list row as editable cells: the constructor fills them from a WaybillListRow, Row
 * reads them back for sending, and Apply writes the outcome into them.
 */
#include "shipping/ui/LogisticsRecord.h"

CLogisticsRecord::CLogisticsRecord(const WaybillListRow& row)
    : CDReportRecordBase(4, false), waybill_code(row.waybillCode), tid(row.tid), oid(row.oid),
      result(row.result), send_state(row.sendState)
{
    // Cells are added in the column order that CLogisticsReportCtrl creates.
    AddItem(&waybill_code);
    AddItem(&tid);
    AddItem(&oid);
    AddItem(&result);
    result.SetEditable(false);
    m_previewText = row.preview;
}

WaybillListRow CLogisticsRecord::Row() const
{
    return {waybill_code.GetValue(), tid.GetValue(), oid.GetValue(),
            result.GetValue(),       m_previewText,  send_state};
}

void CLogisticsRecord::Apply(const WaybillListOutcome& outcome)
{
    if (!outcome.attempted)
        return;
    result.SetValue(outcome.result);
    send_state = outcome.sendState;
    // Result and send state are already updated here; the earlier preview and error mark stay.
    if (outcome.keepPreview)
        return;
    m_previewText = outcome.preview;
    m_errorMark = outcome.preview.empty() ? 0 : 1;
    ShowPreview(!outcome.preview.empty());
}
