#include "net/PlatformTime.h"

#include "common/TimeTexts.h"

std::atomic<int> g_PlatformTimeOffset{0};

std::wstring PlatformTimeText()
{
    return FormatNowPlusSeconds(g_PlatformTimeOffset);
}
