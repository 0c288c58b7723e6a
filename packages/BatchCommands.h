#pragma once

// What the batch list's commands write and read around their dialogs: the
// package filter of the ticked batches, the stamps written on the batch rows
// after a dialog ended with OK, and one column of the batches' live packages
// for the copy commands. No state; any thread.

#include "db/SQLite3DBEx.h"

#include <string>
#include <vector>

/// The batch keys as an SQL in-list ("'1','2'"); empty keys are skipped.
std::wstring JoinBatchIds(const std::vector<std::wstring>& keys);
/// The dialogs' package filter: " batch_id in(" + ids + ")".
std::wstring BatchPackageFilter(const std::wstring& ids);

enum class BatchStamp { Consigned, WaybillsPrinted, InvoicesPrinted, Deleted };

/// The write after a dialog's OK. `now` is the platform time text; the
/// delivery-note template enters only the InvoicesPrinted stamp. Deleted
/// flags only those batches that are left without a live package: the
/// removal dialog keeps packages it refuses (consigned ones) in the batch.
std::wstring BuildBatchStampStatement(BatchStamp stamp, const std::wstring& ids,
                                      const std::wstring& now, int templateId = 0,
                                      const std::wstring& templateName = {});

/// The non-empty values of a packageinfo column (id, waybill_code, tid or
/// oids) over the live packages of the batches in the select's order; none
/// when the select failed (logged).
std::vector<std::wstring> QueryPackageValuesOfBatches(CSQLite3DBEx& db, const std::wstring& ids,
                                                      const char* field);
/// The same values joined by CR LF without one after the last.
std::wstring QueryPackageFieldOfBatches(CSQLite3DBEx& db, const std::wstring& ids,
                                        const char* field);
