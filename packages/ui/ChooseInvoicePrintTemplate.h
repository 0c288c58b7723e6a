#pragma once

// The delivery-note template of a print, asked with the task dialog
// "选择发货单模板" when there is more than one. UI thread only.

#include "db/SQLite3DBEx.h"

class wxWindow;

/// 0 when no template exists (or the list cannot be read), the id of the
/// only one, else the one chosen; -1 when the choice was cancelled.
int ChooseInvoicePrintTemplate(wxWindow* parent, CSQLite3DBEx& db);
