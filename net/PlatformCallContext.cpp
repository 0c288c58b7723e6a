/*
 * Resolves the trade database and the shop's usage counters that a platform call works with, from
 * the context it is given.
 */
#include "net/PlatformCallContext.h"

#include "db/DatabaseGlobals.h"

PlatformCallContext& DefaultPlatformCallContext()
{
    static PlatformCallContext context;
    return context;
}

CUserDB* OpenTradeDB(const PlatformCallContext& context)
{
    // An opener set in the context has the last word: its null is passed on, without falling back
    // to g_TradeDB.
    if (context.tradeDB)
        return context.tradeDB();
    return EnsureTradeDBOpen() ? &g_TradeDB : nullptr;
}

void CountShopApiCall(const PlatformCallContext& context, const std::wstring& nick,
                      TopApiCounter counter, ManualResetEvent* cancel)
{
    if (!context.findShop)
        return;
    const ShopApiUse shop = context.findShop(nick);
    CountTopApiCall(shop.userId, shop.counters, counter, cancel, *context.dax,
                    *context.credentials);
}

void FlushShopApiUse(const PlatformCallContext& context, const std::wstring& nick,
                     ManualResetEvent* cancel)
{
    if (!context.findShop)
        return;
    // This copy shares ownership of the counters, so they stay alive until the report returns.
    const ShopApiUse shop = context.findShop(nick);
    if (shop.counters)
        FlushTopApiUse(shop.userId, shop.counters, cancel, *context.dax, *context.credentials);
}
