#pragma once

// The per-row work of the editable waybill list: the texts a list row holds,
// how a file row fills them, and one row's consignment (or re-send) with its
// result. Rows are plain values; the list window copies them to and from its
// records on the UI thread.

#include "common/CsvSplitter.h"
#include "net/LogisticsCalls.h"
#include "shipping/OrderConsignment.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int32_t kRowNotSent = 1;
inline constexpr int32_t kRowSent = 2;

struct WaybillListRow {
    std::wstring waybillCode;
    std::wstring tid;
    std::wstring oid;
    std::wstring result;
    std::wstring preview; ///< the reason of the last failed attempt
    int32_t sendState = kRowNotSent;
};

/// The file columns the three list columns show; -1 for none (the sub-order
/// column's "不选").
struct WaybillListColumns {
    int waybill = 0;
    int order = 1;
    int subOrder = -1;
};

inline constexpr const wchar_t* kWaybillListNoRowsText =
    L"导入CSV文件没有数据，请检查你的CSV文件是否合法";
inline constexpr const wchar_t* kWaybillListNarrowText =
    L"导入CSV文件数据不合规则，至少两个字段内容";

/// Why a file's rows cannot fill the list (no rows, or a first row of fewer
/// than two cells), or null when they can.
const wchar_t* WaybillListRowsError(const CsvRowList& rows);

/// The index of the file row the list starts with.
inline size_t FirstListFileRow(bool skipHeader)
{
    return skipHeader ? 1 : 0;
}

/// A list row from a file row; cells past the row's end read empty.
WaybillListRow WaybillListRowOf(const CsvRow& row, const WaybillListColumns& columns);

inline constexpr const wchar_t* kEmptyTidText = L"订单号不能为空";

/// The outcome of one row's attempt: the result column's text, the preview
/// (empty: none) and the new send state.
struct WaybillListOutcome {
    bool attempted = false; ///< false: the row was already sent, nothing changes
    std::wstring result;
    std::wstring preview;
    bool keepPreview = false; ///< true: the preview stays as it was
    int32_t sendState = kRowNotSent;
};

/// The shop, the platform call and the write-back of one order without log
/// lines; the error text, or empty on success.
std::wstring ConsignRow(ConsignMode mode, const std::wstring& shopText, const std::wstring& tid,
                        const std::wstring& waybillCode, const std::wstring& companyCode,
                        ManualResetEvent* stop, bool& localUpdateFailed,
                        const PlatformCallContext& context = DefaultPlatformCallContext());

/// One row of a send run: rows already sent are skipped, rows without an
/// order or waybill number are refused, the rest consigned. A row the
/// platform accepted counts as sent even when the local update failed (its
/// preview then says so), so a new run never sends it twice.
WaybillListOutcome SendListRow(ConsignMode mode, const WaybillListRow& row,
                               const std::wstring& shopText, const std::wstring& companyCode,
                               ManualResetEvent* stop,
                               const PlatformCallContext& context = DefaultPlatformCallContext());
