/*
 * Each opener passes a fixed folder name and kind to OpenOnce.
 */
#include "db/DatabaseGlobals.h"

CSystemDB g_SystemDB;
CUserTradeDB g_TradeDB;
CGiftDB g_GiftDB;

bool EnsureTradeDBOpen()
{
    return g_TradeDB.OpenOnce(L"tbtrade", 1);
}

bool EnsureGiftDBOpen()
{
    return g_GiftDB.OpenOnce(L"tbgift", 102);
}
