#pragma once

// Display texts of the platform's trade and sub-order codes and of the
// operation-log types. No state; any thread.

#include <string>

/// The text of a code of field "status", "type", "shipping_type",
/// "seller_flag", "refund_status" or "step_trade_status" (exact names).
/// An unknown field gives an empty text; a null code "未知状态" (status) or
/// "未知类型" (the other tables; seller_flag: empty); an unlisted code, the
/// empty one included, comes back unchanged, as does any seller_flag code.
std::wstring GetTradeCodeText(const wchar_t* field, const wchar_t* code);

/// True unless the refund status is exactly "NO_REFUND" or "CLOSED".
bool IsRefundActive(const std::wstring& refundStatus);

/// The text of an oper_log.opertype; "未知操作" for any other number.
std::wstring GetPackageOperText(int opertype);
