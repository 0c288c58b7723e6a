#pragma once

// The platform's clock as the program sees it: the local clock plus an offset
// that start-up measures from the platform's time call.

#include <atomic>
#include <string>

/// Seconds, platform minus local; 0 until measured. Any thread.
extern std::atomic<int> g_PlatformTimeOffset;

/// The local time plus g_PlatformTimeOffset as "YYYY-MM-DD hh:mm:ss".
std::wstring PlatformTimeText();
