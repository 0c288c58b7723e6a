#pragma once

// The express reachability check of stored orders at Doudian: for each order
// id, which express companies can deliver it from the sender address of the
// chosen e-waybill template, whether the shop subscribes to each of them and
// which Doudian recommends. One block of log lines per order; nothing is
// stored. Runs on the worker of its window.

#include "common/JobSink.h"
#include "common/JsonItemRef.h"
#include "net/DoudianExpress.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CStopEvent;
class CUserDB;
class ManualResetEvent;

inline constexpr const wchar_t* kDeliveryExpressStartLine = L"开始查询订单维度快递可达及推荐服务";
inline constexpr const wchar_t* kDeliveryExpressDoneLine = L"完成查询订单维度快递可达及推荐服务";
inline constexpr const wchar_t* kDeliveryExpressStoppedLine = L"退出查询订单维度快递可达及推荐服务";

struct DoudianDeliveryExpressJob {
    std::vector<std::wstring> tids; ///< in the order collected; empty ones are skipped
    AddressParts senderAddress;     ///< the template's shipping address
    std::wstring cpCode;            ///< the template's company
};

/// What the job reaches outside itself.
struct DeliveryExpressPeers {
    /// The stored trade's shop; nullopt when the trade is not stored. May throw
    /// when the database fails.
    std::function<std::optional<std::wstring>(const std::wstring& tid)> findShop;
    /// LogisticsGetRecommendedExpress of one shop and query.
    std::function<ApiResult(const std::wstring& nick, const DoudianExpressQuery& query,
                            ManualResetEvent* cancel, JsonItemRef& json)>
        call;
    /// The error text of the last failed call.
    std::function<std::wstring()> lastError;
};

/// The shop of the stored trade, nullopt when it is not stored; throws when
/// the trade table cannot be read.
std::optional<std::wstring> FindStoredTradeShop(CUserDB& db, const std::wstring& tid);

/// One line per element of the answer's "express_info_list" (at any depth).
std::vector<std::wstring> DeliveryExpressLines(const JsonItemRef& answer);

/// The whole run with its first and last lines (the last also in status
/// pane 0). Always 0: the window stays open with its log.
int RunDoudianDeliveryExpressJob(const DoudianDeliveryExpressJob& job,
                                 const DeliveryExpressPeers& peers, IJobSink& sink,
                                 const CStopEvent& stop, ManualResetEvent* cancel);
