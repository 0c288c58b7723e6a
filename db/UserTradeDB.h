#pragma once

// The trade database of all shops ("tbtrade/tborder2.db").

#include "db/UserDB.h"

class CUserTradeDB : public CUserDB {
public:
    int CreateTables() override;
};
