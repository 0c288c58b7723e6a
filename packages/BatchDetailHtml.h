#pragma once

// The page of the batch list's detail pane: twelve labelled values of one
// batch. Every value is HTML-escaped; the builder's summary markup (desc)
// shows as the plain text a reader sees of it. No state; any thread.

#include "db/SQLite3DBEx.h"
#include "packages/PackageListRows.h"

#include <string>

std::wstring BuildBatchDetailHtml(const BatchPackageRow& batch);
/// The page of the stored batch (deleted or not); empty when there is no
/// such row or the select failed (logged).
std::wstring LoadBatchDetailHtml(CSQLite3DBEx& db, int batchId);
