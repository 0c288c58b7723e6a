#pragma once

// The clear-database command: backs the trade database up into a new
// time-stamped file beside it, then empties its trade and sub-order tables.

class CUserTradeDB;

/// Backs `tradeDb` up and clears its trades. The trades are deleted only
/// after the backup finished; a failed backup is logged, its partial file
/// removed and nothing deleted. True when the backup was made and the
/// tables were emptied.
bool BackupAndClearTradeDB(CUserTradeDB& tradeDb);
/// The same for the process's trade database.
bool BackupAndClearTradeDB();
