#pragma once

// Reading a stored waybill subscription (the cainiao_waybill row's
// apply_subscription_info: the answer's subscription object as JSON text,
// Base64-encoded) into its records. No state; any thread.

#include "common/JsonItemRef.h"
#include "net/WaybillSubscription.h"

#include <string>

/// Empties the record, then fills it from the stored text. False when the
/// text does not decode to JSON (the record stays empty).
bool ParseWaybillSubscriptions(const std::wstring& storedText, WaybillSubscription& subscription);

/// Fills the record from the subscription object (members looked up beneath
/// it, first match); the record is not emptied first.
void ParseWaybillSubscriptionJson(const JsonItemRef& object, WaybillSubscription& subscription);
