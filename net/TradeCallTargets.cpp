/*
 * Gives a caller's own trade database, or else the shared one, opened on demand.
 */
#include "net/TradeCallTargets.h"

#include "db/DatabaseGlobals.h"

CUserDB* TradeCallTargets::VirtualMobileDB() const
{
    if (tradeDB)
        return tradeDB;
    return EnsureTradeDBOpen() ? &g_TradeDB : nullptr;
}
