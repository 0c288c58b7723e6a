#include "db/UserTradeDB.h"

#include "db/TradeDBSchema.h"
#include "platform/SystemSettings.h"

int CUserTradeDB::CreateTables()
{
    CreateTradeDBSchema(*this, g_Settings.m_pelkPlug == 1);
    return 1;
}
