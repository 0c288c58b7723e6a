#pragma once

// The computer's public IPv4 address, which the security events carry as
// "userIp": asked of an IP-echo service, then of the vendor's server. The
// lookup runs on the UI thread at start-up, so each GET has short time-outs
// of its own (settings) instead of the HTTP client's minutes.

#include "net/SecurityEventSettings.h"

#include <string>

/// The digits and dots of the first successful reply, in order (possibly
/// empty; the second address is then not tried); empty when both fail.
std::wstring GetPublicIp(const SecurityEventSettings& settings = g_SecurityEventSettings);

/// The characters 0 to 9 and "." of a reply, in order.
std::wstring KeepAddressCharacters(const std::string& reply);
