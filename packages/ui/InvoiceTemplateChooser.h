#pragma once

// ChooseInvoicePrintTemplate: the delivery-note template a delivery-note
// print uses: 0 when there is none, the only one's id without asking, else
// the one chosen in "选择发货单模板", -1 when that was cancelled. UI thread.

class CSQLite3DBEx;
class wxWindow;

/// db: the trade database; null takes the list windows' one (opened when needed).
int ChooseInvoicePrintTemplate(wxWindow* parent, CSQLite3DBEx* db = nullptr);
