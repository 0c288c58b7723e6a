#include "db/UserTradeDB.h"

#include "db/RowStatesSinceOpening.h"
#include "db/TradeDBSchema.h"
#include "platform/SystemSettings.h"

int CUserTradeDB::CreateTables()
{
    // A download's batch of trades, sub-orders and their index pages dirties
    // more than SQLite's default 2 MB of page cache: past it, the transaction
    // spills pages to the file, one more sync of the journal each time.
    execDML("PRAGMA cache_size=-16384;");
    CreateTradeDBTables(*this, g_Settings.m_pelkPlug == 1);
    setPendingValues(RowStatesSinceOpening::Begin(*this, TradeDBOpeningIndexes()));
    return 1;
}
