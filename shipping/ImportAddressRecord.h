#pragma once

// CImportAddressRecord: one row of the supplementary-order import: the
// waybill number ("待获取" until one is stored), the receiver's fields
// (editable in place before a run), the generated order number and the
// row's state. Built on the import's worker, then owned by the list on the
// UI thread; the task reads its cells through the dialog.

#include "common/ReportRecordBase.h"
#include "shipping/SupplementOrderNumbers.h"
#include "shipping/SupplementReceiver.h"

#include <cstdint>
#include <string>

class CImportAddressRecord : public CDReportRecordBase {
public:
    enum ImportState : std::int32_t {
        kNotUsable = 0, ///< the parser gave no name or no telephone number
        kWaiting = 1,   ///< waiting for the task (also after a failed attempt)
        kDone = 2,
    };

    CImportAddressRecord();

    /// Fills the row from one line of the file; false (state kNotUsable)
    /// when the parser fails, or finds no name or neither telephone number,
    /// with the reason in rejection.
    bool Parse(const std::wstring& line, const AddressParseFn& parse,
               CSupplementOrderNumbers& numbers, ManualResetEvent* cancel = nullptr);

    /// The receiver as the cells stand now.
    SupplementReceiver Receiver() const;
    /// The task stored the row: its waybill shows, the failure mark and
    /// preview line go. The row keeps its height.
    void MarkDone(const std::wstring& waybillCode);
    /// The task failed on the row: "失败" and the reason in the preview line
    /// (the row grows); the row stays waiting.
    void MarkFailed(const std::wstring& reason);

    CXTPReportRecordItemText waybill_code;
    CXTPReportRecordItemText receiver_name;
    CXTPReportRecordItemText receiver_mobile;
    CXTPReportRecordItemText receiver_phone;
    CXTPReportRecordItemText receiver_state;
    CXTPReportRecordItemText receiver_city;
    CXTPReportRecordItemText receiver_district;
    CXTPReportRecordItemText receiver_address;
    std::wstring order_no;
    /// Why Parse rejected the line: kAddressNotParsedText, or "缺少" and the
    /// missing parts (收件人姓名, 手机或电话, 收件地址) joined by "、".
    std::wstring rejection;
    std::int32_t import_state = kNotUsable;
};

/// The address parser gave no answer for the line.
inline constexpr const wchar_t* kAddressNotParsedText = L"地址解析失败";

/// What the waybill cell shows before the task stored a waybill.
inline constexpr const wchar_t* kWaybillToFetchText = L"待获取";
