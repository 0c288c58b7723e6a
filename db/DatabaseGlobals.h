#pragma once

// The process-wide database objects. Only the program's start-up and its
// commands touch them; the database classes take their database by
// reference.

#include "db/GiftDB.h"
#include "db/SystemDB.h"
#include "db/UserTradeDB.h"

extern CSystemDB g_SystemDB;
extern CUserTradeDB g_TradeDB;
extern CGiftDB g_GiftDB;

/// Opens the trade database ("tbtrade", kind 1) unless it is open; once, even
/// when several threads arrive together. False when it cannot be opened.
bool EnsureTradeDBOpen();
/// The same for the gift database ("tbgift", kind 102).
bool EnsureGiftDBOpen();
