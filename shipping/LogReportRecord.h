#pragma once

// CLogReportRecord: one row of a scan window's result grid: the task number,
// then the scanned text, the result, waybill number, package number,
// receiver name, receiver mobile and time. An error row shows every item red
// on tan. Built from a ScanResultRow; owned by the grid on the UI thread.

#include "common/ReportRecordBase.h"
#include "shipping/ScanInput.h"

class CLogReportRecord : public CDReportRecordBase {
public:
    /// COLORREFs of an error row: text RGB(255, 0, 0), background RGB(205, 182, 141).
    static constexpr std::uint32_t kErrorTextColor = 0x0000FF;
    static constexpr std::uint32_t kErrorBackColor = 0x8DB6CD;

    CLogReportRecord();
    explicit CLogReportRecord(const ScanResultRow& row);

    CXTPReportRecordItemNumber task;
    CXTPReportRecordItemText text;
    CXTPReportRecordItemText result;
    CXTPReportRecordItemText waybillCode;
    CXTPReportRecordItemText packageCode;
    CXTPReportRecordItemText receiverName;
    CXTPReportRecordItemText receiverMobile;
    CXTPReportRecordItemText time;
};
