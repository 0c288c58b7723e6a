#pragma once

// The gift database ("tbgift/gift.db"): the gift parcels ordered through the
// gift site, the default express and sender, and the gift module's settings.
// Its operations are those of CUserDB.

#include "db/SchemaSteps.h"
#include "db/UserDB.h"

#include <span>

class CGiftDB : public CUserDB {
public:
    /// Creates the missing tables; 1.
    int CreateTables() override;
};

/// The tables in the order they are created, each with its indexes.
std::span<const TableSchema> GiftDBTables();
