#pragma once

// The start-up calls of the platform: its clock against ours, and its
// administrative areas copied once into the system database. Synchronous on
// the UI thread, without a stop event; a failure leaves its text in
// g_AccountErrorText.

#include "net/CredentialList.h"
#include "net/TaobaoClient.h"

#include <cstdint>

class CSQLite3DBEx;

/// Areas written per transaction when the table is rebuilt.
inline constexpr int kAreaBatchSize = 200;

/// On kApiOk writes the platform's time minus the local time in whole
/// seconds; 0 when the answer's time is shorter than 16 characters or no
/// date. The offset is unchanged on failure.
ApiResult TopTimeGet(int32_t* offset, CTaobaoClient& client, const CCredentialList& list);
/// The same through the program's platform client and credential list.
ApiResult TopTimeGet(int32_t* offset);

/// When the areas table has no province (no row with parent_id 1), replaces
/// it with the platform's list in transactions of kAreaBatchSize areas, the
/// first also emptying the table. kApiOk when done or nothing was needed;
/// the call's code on failure; kApiBadAnswer for an answer without areas
/// (nothing changed); kApiCancelled when a batch could not be written (the
/// batches before it are taken out again, so the next start asks anew).
ApiResult SyncAreas(CTaobaoClient& client, CSQLite3DBEx& db,
                    const CCredentialList& list = g_CredentialList);
/// The same on the system database.
ApiResult SyncAreas();
