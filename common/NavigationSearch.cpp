#include "common/NavigationSearch.h"

#include "common/TimeTexts.h"

#include <ctime>
#include <cwchar>
#include <iterator>

namespace {

template <typename Param> void ApplyCommon(Param& param, int pageSize)
{
    param.flag = 0;
    param.states.clear();
    param.buyerMessage = 0;
    param.sortOrder = 0;
    param.timeTo.clear();
    param.pageNo = 1;
    param.pageSize = pageSize;
}

} // namespace

void ApplyNavigationDefaults(PrintExpressSearchParam& param, int pageSize)
{
    ApplyCommon(param, pageSize);
}

void ApplyNavigationDefaults(TradeSearchParam& param, int pageSize, int showHidden)
{
    ApplyCommon(param, pageSize);
    param.view = 0;
    param.showHidden = showHidden;
}

std::wstring NavigationDateText(int daysBack)
{
    const std::time_t now = static_cast<std::time_t>(CurrentTime());
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return {};
    // Counting calendar days at noon keeps a daylight-saving change from
    // moving the date.
    local.tm_mday -= daysBack;
    local.tm_hour = 12;
    local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    const std::time_t day = std::mktime(&local);
    if (day == static_cast<std::time_t>(-1) || localtime_r(&day, &local) == nullptr)
        return {};
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return text;
}
