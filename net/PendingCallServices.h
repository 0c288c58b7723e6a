#pragma once

// Services of call families that join the build on their own branches: the
// trade list calls' error text, the QIMEN calls' error text, the decrypt
// security event and the shops' usage counting. Declared here exactly as
// their own headers declare them; PendingPlatformCalls.cpp holds stand-ins
// (the texts themselves, an event that sends nothing, a count that counts
// nothing) until those headers arrive, when this file goes.

#include "net/CallErrorText.h"
#include "net/TopApiUse.h"

#include <string>

class ManualResetEvent;

/// The error text of the trade calls (lists, full details, trade-level calls).
extern CCallErrorText g_TradeErrorText;
/// The error text of the QIMEN calls and of the once token.
extern CCallErrorText g_QimenErrorText;

/// "/event/Decrypt" for one trade and the platform's request id of the decrypt call.
int ReportDecryptEvent(const std::wstring& nick, const std::wstring& orderId,
                       const std::wstring& topRequestId);

/// Counts one call of the shop under counter, and reports the counters when
/// 200 are pending; nothing when the shop is not found.
void CountShopApiCall(const std::wstring& nick, TopApiCounter counter, ManualResetEvent* cancel);
