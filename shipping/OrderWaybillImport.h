#pragma once

// Consignment (or re-sending) from a file of order numbers and waybill
// numbers: the parameters the dialog collects, their checks, and the row
// loop the task windows run on their worker thread.

#include "common/ImportMessages.h"
#include "shipping/ConsignmentFileRows.h"
#include "shipping/OrderConsignment.h"

#include <string>

struct OrderWaybillImportParams {
    std::wstring path;
    std::wstring shopText;  ///< a shop nick or kAllShopsChoice
    int waybillColumn = -1; ///< position among the header's cells
    int orderColumn = -1;
    std::wstring companyCode; ///< empty: no company chosen
};

/// The first failed check as the warning to show, or empty when the
/// parameters may start a run. Two mappings on one column are refused, as
/// every row would then miss its order number.
std::wstring ValidateOrderWaybillParams(const OrderWaybillImportParams& params);

inline constexpr const wchar_t* kSameColumnText = L"订单号和快递单号不能选择同一个字段";
inline constexpr const wchar_t* kOrderRowEmptyText = L"读取订单号或快递单号为空，跳过一行";

/// Reads the file again and consigns each row after the header through
/// ConsignOrderByWaybill; a stop is tested before each row. After the loop
/// (also after a stop) a named shop that is a logged-in trade shop reports
/// its pending API-use counts.
void ConsignFileRows(IJobSink& sink, ConsignMode mode, const OrderWaybillImportParams& params,
                     ManualResetEvent* stop, const ImportMessageFn& showMessage,
                     const PlatformCallContext& context = DefaultPlatformCallContext());

/// Reports the shop's pending API-use counts when the text names a logged-in
/// trade shop; nothing otherwise (kAllShopsChoice names none).
void FlushShopApiUse(const std::wstring& shopText, const PlatformCallContext& context);
