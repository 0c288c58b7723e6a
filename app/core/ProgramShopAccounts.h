#pragma once

// The process's shop accounts: the system database, the account list and
// its slots, the account services bound to the network layer and the
// platform clock offset. One set per process, made by the start-up's account
// restore and used from then on by the restore's worker and the main frame's
// account commands. UI thread.

#include "db/ShopAccounts.h"

class SystemSettings;

/// Makes the accounts for the loaded settings (the audit-log library is
/// named there), replacing those of an earlier start; nothing may use the
/// earlier ones any more.
const ShopAccountContext& MakeProgramShopAccounts(const SystemSettings& settings);

/// The accounts made last; null before the first start. They stay until the
/// process ends, after the main frame is gone.
const ShopAccountContext* ProgramShopAccounts();
