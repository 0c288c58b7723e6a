#pragma once

// The platform and vendor-server calls that the shop-account restore and the
// login make. Each answers the platform result code; the ones whose clients
// are not part of this build yet answer kApiCancelled (no usable answer) and
// change nothing, so the restore runs on without them.

#include "net/ApiResult.h"
#include "net/AsyncRequestRecord.h"
#include "net/RequestParamsEx.h"
#include "net/TimeAndAreaCalls.h"

#include <cstdint>
#include <string>

/// Rewrites the standard cloud-print templates (type 1); with onlyWhenMissing
/// 1 nothing happens when some are stored.
ApiResult SyncCloudPrintStdTemplates(int onlyWhenMissing);
/// Rebuilds logistics_companies; with onlyWhenMissing 1 nothing happens when
/// the company EMS is stored.
ApiResult SyncLogisticsCompanies(int onlyWhenMissing);

/// The machine's public IP address from the echo service or the vendor's
/// server; empty on failure.
std::wstring GetPublicIp();

/// Asks the vendor's server for the account's API usage (dax.topapiuse.get)
/// and stores limit and counts in its account-list record.
ApiResult QueryTopApiUse(const std::wstring& nick, int appType);
/// Rewrites the seller's rows of cainiao_waybill (cainiao.waybill.ii.search).
ApiResult SyncWaybillSubscriptions(const std::wstring& nick);
/// Posts a login event to the platform's security-event gateway.
ApiResult ReportLoginEvent(const std::wstring& nick);

/// Fills params with "taobao.qimen.trade.user.add" for the seller; 1 when
/// done, 0 when the seller's login data is missing.
int BuildQimenTradeUserAddRequest(const std::wstring& nick, CTOPRequestParams& params);
/// Queues a platform request; callback runs on a pool thread.
ApiResult SendTopRequestAsync(CTOPRequestParams& params, ApiCallback callback, void* userData);
