#pragma once

// What one trade's detail request carries to its callback and back: the
// lines it logs, the statements it builds and how it ended. Created by the
// page writer per requested trade; the callback (an HTTP pool thread) writes
// it, the writer reads it only after the callback has counted itself done.

#include "db/SqlScript.h"
#include "db/UserDB.h"

#include <cstdint>
#include <string>

class CTradePageWriter;

struct FullinfoRequestContext {
    CTradePageWriter* writer = nullptr; ///< for its log, its clients and its count
    SqlScript statements;               ///< the trade's statements, made ready by the callback
    int success = 0;                    ///< 1 once the trade was read and its statements built
    TradeChange change = TradeChange::NotStored; ///< NotStored or Changed
    std::wstring nick;
    std::wstring tid;
    std::wstring timeText;    ///< created or modified of the listed row, for the lines
    std::wstring windowLabel; ///< "[window/windows]"
    int32_t row = 0;          ///< row number when the request was made
    int32_t windowRows = 0;
    /// A new trade waiting to be sent: its QIMEN events follow the commit.
    bool announce = false;
};
