#pragma once

// The platform's IM client as this system reaches it. On Windows the client
// is an automation object that takes an "Aliim:" message address; here the
// address goes to the browser program of the settings when one is set, else
// to the desktop's opener, which hands the scheme to an IM client that
// registered it (or to the browser's web client).

#include "platform/SystemSettings.h"

#include <string_view>

/// Opens the message address; only "aliim:" addresses (any letter case) are
/// taken. False when refused or nothing could be started.
bool OpenImMessageUrl(std::string_view address, const SystemSettings& settings = g_Settings);
