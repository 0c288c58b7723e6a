#pragma once

// Consignment from a file of waybill numbers and receivers (name, mobile,
// address or buyer nick) without order numbers: each row's waiting local
// trades of that receiver are consigned with the row's waybill number.
// Runs on the task window's worker thread.

#include "common/CsvSplitter.h"
#include "common/ImportMessages.h"
#include "shipping/OrderConsignment.h"

#include <string>

struct ReceiverInfoImportParams {
    std::wstring path;
    std::wstring companyCode;
    // Positions among the header's cells; -1 when not chosen.
    int waybillColumn = -1;
    int nameColumn = -1;
    int mobileColumn = -1;
    int addressColumn = -1;
    int buyerNickColumn = -1;
};

/// The texts one row gives; empty when the column is not chosen.
struct ReceiverRow {
    std::wstring waybillCode;
    std::wstring name;
    std::wstring mobile;
    std::wstring address;
    std::wstring buyerNick;
};

/// The first failed check as the warning to show, or empty. Two mappings
/// on one column are refused: the later one would always read empty.
std::wstring ValidateReceiverInfoParams(const ReceiverInfoImportParams& params);

inline constexpr const wchar_t* kDuplicateColumnText = L"不同的映射字段不能选择同一个字段";
inline constexpr const wchar_t* kReceiverRowEmptyText = L"读取快递单号和收件人信息为空，跳过一行";
inline constexpr const wchar_t* kReceiverNotFoundText =
    L"没有匹配到本地数据库订单信息，原因：1、收件人订单有退换货，2、收件人订单没有被下载到本地，3、"
    L"导入收件人信息错误\r\n";
inline constexpr const wchar_t* kReceiverLookupFailedText = L"查询本地数据库订单失败，跳过一行";

/// The row's texts; each cell feeds only the first column (in the order
/// waybill, name, mobile, address, buyer nick) whose position it holds.
ReceiverRow TakeReceiverRow(const CsvRow& row, const ReceiverInfoImportParams& params);

/// Finds the waiting trades without an active refund whose receiver matches
/// every non-empty value of the row and consigns each once, in the order
/// found, with the row's waybill number. A stop is tested before each trade.
void MatchReceiver(IJobSink& sink, const ReceiverRow& row, const std::wstring& companyCode,
                   ManualResetEvent* stop,
                   const PlatformCallContext& context = DefaultPlatformCallContext());

/// One trade's offline send and, once confirmed, its waybill write-back.
void ConsignMatchedTrade(IJobSink& sink, const std::wstring& sellerNick, const std::wstring& tid,
                         const std::wstring& waybillCode, const std::wstring& companyCode,
                         ManualResetEvent* stop,
                         const PlatformCallContext& context = DefaultPlatformCallContext());

/// Reads the file again and runs MatchReceiver for each row after the
/// header; a stop is tested before each row.
void ConsignReceiverFileRows(IJobSink& sink, const ReceiverInfoImportParams& params,
                             ManualResetEvent* stop, const ImportMessageFn& showMessage,
                             const PlatformCallContext& context = DefaultPlatformCallContext());
