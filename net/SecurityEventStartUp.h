#pragma once

// What the security events learn once the audit-log library is bound (or
// found missing) at the account restore: the credential every later event
// carries, with the library's session id as "ati" and the public address.

#include "net/HchSafe.h"
#include "net/SecurityEventParams.h"
#include "net/SecurityEventSettings.h"

/// Sets the process's credential: key and secret of the settings, ati from
/// the binding's session id (ANSI; empty without the library), time offset
/// 0 and userIp from GetPublicIp. Blocks for the address lookups.
void KeepSecurityEventIdentity(const HchSafeBinding& binding,
                               const SecurityEventSettings& settings = g_SecurityEventSettings);
