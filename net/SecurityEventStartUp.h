#pragma once

// The start-up step of the security events: bind the audit-log library
// (which reports "login"), then fill the credential that every later event
// reads. Runs on the UI thread before any worker, and only when the
// program's own application credential exists.

#include "net/HchSafeReporter.h"
#include "net/SecurityEventParams.h"
#include "net/SecurityEventSettings.h"

/// Binds the library of the settings (a missing one leaves the binding
/// empty), then sets the credential's key and secret from the settings, its
/// ati from the library's session id (ANSI), its time offset to 0 and its
/// userIp from GetPublicIp.
void StartSecurityEvents(HchSafeReporter& binding = g_HchSafeBinding,
                         SecurityEventCredential& credential = g_SecurityEventCredential,
                         const SecurityEventSettings& settings = g_SecurityEventSettings);
