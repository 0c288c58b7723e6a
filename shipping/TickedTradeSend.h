#pragma once

// Consignment of the trades ticked in the trade list without a waybill
// number: the dummy send (no logistics needed) and the delivery by the
// seller's own courier. Each trade's shop and row id come from the local
// trade database; an accepted trade is written back with the status-only
// write-back. Both loops run on a task window's worker and test the stop
// event before each trade, so after Stop nothing more is sent; the send on
// its way when Stop comes still gets its answer.

#include "common/JobSink.h"
#include "net/PlatformCallContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ManualResetEvent;

/// The local trade of an order number: its row id and shop.
struct LocalTrade {
    enum class Status { Found, NotFound, LookupFailed };
    Status status = Status::NotFound;
    int64_t id = 0;
    std::wstring sellerNick;
};

/// The first trade row with this tid.
LocalTrade LookupLocalTrade(const std::wstring& tid,
                            const PlatformCallContext& context = DefaultPlatformCallContext());

/// Every non-empty tid in order through the dummy send. 1 when every trade
/// was sent and written back, else 0 (a stop, a missing local trade, a
/// platform refusal or a failed write-back, each with its red line).
int SendDummyTrades(IJobSink& sink, const std::vector<std::wstring>& tids, ManualResetEvent& stop,
                    const PlatformCallContext& context = DefaultPlatformCallContext());

/// The courier of a seller delivery (texts trimmed by the dialog); an empty
/// feature is not sent.
struct SellerDeliveryParams {
    std::wstring name;
    std::wstring mobile;
    std::wstring feature;
};

/// One trade of the seller delivery; a trade missing locally is passed over
/// without a line. stop (may be null) ends the send's retry waits and drops
/// its answer.
void SendSellerDelivery(IJobSink& sink, const std::wstring& tid,
                        const SellerDeliveryParams& courier, ManualResetEvent* stop,
                        const PlatformCallContext& context = DefaultPlatformCallContext());

/// Every non-empty tid in order through SendSellerDelivery, until a stop
/// ("取消配送发货任务"). False when stopped.
bool SendSellerDeliveries(IJobSink& sink, const std::vector<std::wstring>& tids,
                          const SellerDeliveryParams& courier, ManualResetEvent& stop,
                          const PlatformCallContext& context = DefaultPlatformCallContext());
