#pragma once

// Services of call families that join the build on their own branch: the
// trade list calls' error text and the decrypt security event. Declared here
// exactly as their own headers declare them; PendingPlatformCalls.cpp holds
// stand-ins (the text itself, an event that sends nothing) until those
// headers arrive, when this file goes.

#include "net/CallErrorText.h"

#include <string>

/// The error text of the trade calls (lists, full details, trade-level calls).
extern CCallErrorText g_TradeErrorText;

/// "/event/Decrypt" for one trade and the platform's request id of the decrypt call.
int ReportDecryptEvent(const std::wstring& nick, const std::wstring& orderId,
                       const std::wstring& topRequestId);
