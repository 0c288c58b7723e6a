#pragma once

// The platform's clock as the program sees it: the local clock plus the
// offset (g_Settings.m_platformClockOffset) that start-up measures from the
// platform's time call.

#include <string>

/// The local time plus the platform clock offset as "YYYY-MM-DD hh:mm:ss".
std::wstring PlatformTimeText();
