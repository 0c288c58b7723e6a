#include "net/PlatformTime.h"

#include <cstdint>
#include <ctime>
#include <cwchar>

std::atomic<int> g_PlatformTimeOffset{0};

std::wstring PlatformTimeText()
{
    const auto when = static_cast<std::time_t>(int64_t{std::time(nullptr)} + g_PlatformTimeOffset);
    std::tm local{};
    localtime_r(&when, &local);
    wchar_t text[32];
    std::swprintf(text, sizeof text / sizeof text[0], L"%04d-%02d-%02d %02d:%02d:%02d",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
    return text;
}
