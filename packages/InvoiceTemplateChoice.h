#pragma once

// The choice of a delivery-note template before a delivery-note print: the
// templates by position, and the rule that turns them and the user's answer
// into a template id. The question itself is the window code's. No state.

#include "common/VersionCheck.h"
#include "db/SQLite3DBEx.h"

#include <functional>
#include <string>
#include <vector>

struct InvoiceTemplateEntry {
    int id = 0;
    std::wstring name;
};

/// The templates by position; empty when none or the select failed (logged).
std::vector<InvoiceTemplateEntry> LoadInvoiceTemplateEntries(CSQLite3DBEx& db);

/// A radio button's id is this plus the template id.
inline constexpr int kInvoiceTemplateRadioBase = 1030;

/// The question with one radio button per template, the first preselected.
TaskDialogText InvoiceTemplateQuestion(const std::vector<InvoiceTemplateEntry>& templates);

/// Asks the question; returns the button that ended it (TaskDialogText::kOk
/// or another) and the radio id chosen.
using InvoiceTemplateAsker = std::function<int(const TaskDialogText& question, int& radioId)>;

/// 0 without templates; a single template's id without asking; otherwise
/// the chosen radio id - 1030 after "确定", -1 when cancelled.
int ChooseInvoiceTemplateId(const std::vector<InvoiceTemplateEntry>& templates,
                            const InvoiceTemplateAsker& ask);
