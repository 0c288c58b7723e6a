#pragma once

// The platform and vendor-server calls that the shop-account restore and the
// login make. Each answers the platform result code; the ones whose clients
// are not part of this build yet answer kApiCancelled (no usable answer) and
// change nothing, so the restore runs on without them.

#include "net/ApiResult.h"
#include "net/LogisticsCalls.h"
#include "net/QimenCalls.h"
#include "net/ShopApiUse.h"
#include "net/TimeAndAreaCalls.h"
#include "net/WaybillCalls.h"

#include <cstdint>
#include <string>

/// The machine's public IP address from the echo service or the vendor's
/// server; empty on failure.
std::wstring GetPublicIp();

/// Posts a login event to the platform's security-event gateway.
ApiResult ReportLoginEvent(const std::wstring& nick);
