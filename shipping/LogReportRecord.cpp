/*
 * Lays out a result row and fills it from a ScanResultRow; the order of the AddItem calls sets the
 * order of the items.
 */
#include "shipping/LogReportRecord.h"

CLogReportRecord::CLogReportRecord() : CDReportRecordBase(8, false)
{
    // The element type is spelled out because number and text items together would not let the
    // compiler deduce one.
    for (CXTPReportRecordItem* item : std::initializer_list<CXTPReportRecordItem*>{
             &task, &text, &result, &waybillCode, &packageCode, &receiverName, &receiverMobile,
             &time})
        AddItem(item);
}

CLogReportRecord::CLogReportRecord(const ScanResultRow& row) : CLogReportRecord()
{
    task.SetValue(row.task);
    text.SetValue(row.text);
    result.SetValue(row.result);
    waybillCode.SetValue(row.waybillCode);
    packageCode.SetValue(row.packageCode);
    receiverName.SetValue(row.receiverName);
    receiverMobile.SetValue(row.receiverMobile);
    time.SetValue(row.time);
    if (row.error) {
        SetRecordTextColor(*this, kErrorTextColor);
        SetRecordBackColor(*this, kErrorBackColor);
    }
}
