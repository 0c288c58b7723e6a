#include "db/UserTradeDB.h"

#include "db/RowStatesSinceOpening.h"
#include "db/TradeDBSchema.h"
#include "platform/SystemSettings.h"

int CUserTradeDB::CreateTables()
{
    CreateTradeDBTables(*this, g_Settings.m_pelkPlug == 1);
    setPendingValues(RowStatesSinceOpening::Begin(*this, TradeDBOpeningIndexes()));
    return 1;
}
