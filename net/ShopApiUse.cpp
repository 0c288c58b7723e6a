#include "net/ShopApiUse.h"

#include <mutex>

namespace {

std::mutex s_finderMutex;
ShopApiUseFinder s_finder;

ShopApiUse FindShop(const std::wstring& nick)
{
    ShopApiUseFinder finder;
    {
        std::lock_guard lock(s_finderMutex);
        finder = s_finder;
    }
    return finder ? finder(nick) : ShopApiUse{};
}

} // namespace

void SetShopApiUseFinder(ShopApiUseFinder finder)
{
    std::lock_guard lock(s_finderMutex);
    s_finder = std::move(finder);
}

void CountShopApiCall(const std::wstring& nick, TopApiCounter counter, ManualResetEvent* cancel)
{
    const ShopApiUse shop = FindShop(nick);
    CountTopApiCall(shop.userId, shop.counters, counter, cancel);
}
