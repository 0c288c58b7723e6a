#pragma once

// The gift database ("tbgift/gift.db").

#include "db/UserDB.h"

class CGiftDB : public CUserDB {
public:
    /// The gift tables come with the gift module; until then the database
    /// opens keyed and empty.
    int CreateTables() override { return 1; }
};
