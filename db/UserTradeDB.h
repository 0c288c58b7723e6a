#pragma once

// The trade database of all shops ("tbtrade/tborder2.db"). Its opening
// leaves most of the row-state reset to a worker (RowStatesSinceOpening).

#include "db/UserDB.h"

class CUserTradeDB : public CUserDB {
public:
    int CreateTables() override;
};
