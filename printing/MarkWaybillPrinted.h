#pragma once

// Recording a package's e-waybill as printed: the package row, its
// sub-orders' print flags, one operation-log row per sub-order and one for
// the package, in one transaction, so a package is marked whole or not at
// all. Runs on the batch print's worker thread; the database serialises it.

#include <string>

class CUserDB;

/// Marks the package printed at printTime ("YYYY-MM-DD hh:mm:ss"); true when
/// the transaction committed, false (everything rolled back, logged) when a
/// statement failed or the trade database cannot be opened.
bool MarkWaybillPrinted(CUserDB& db, int packageId, const std::wstring& printTime);
