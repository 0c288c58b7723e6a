#pragma once

// What the template choosers offer: the enabled templates (state 1) of the
// e-waybill or the exchange-sheet table by position, which entry is chosen
// when the list is filled again, and the stored default e-waybill template
// (userconfig "_orv_default_expresstempateid", key 3, the id as its integer
// value). Each call opens the trade database when it is not open yet.

#include <optional>
#include <string>
#include <vector>

class CUserDB;

enum class PrintTemplateTable {
    Express,  ///< custom_express_print_templates
    Exchange, ///< custom_exchange_print_templates
};

struct PrintTemplateChoiceRow {
    int id = 0;
    std::wstring name;
};

/// The number of enabled templates; -1 when it cannot be read (logged).
int CountEnabledPrintTemplates(CUserDB& db, PrintTemplateTable table);

/// The enabled templates by ascending position; false (logged, rows empty)
/// when the select failed.
bool LoadEnabledPrintTemplates(CUserDB& db, PrintTemplateTable table,
                               std::vector<PrintTemplateChoiceRow>& rows);

/// The entry to select after a refill: the first row with the id (resp. the
/// name, when one was selected before), else the first row; -1 for no rows.
int ChoiceIndexForId(const std::vector<PrintTemplateChoiceRow>& rows, int id);
int ChoiceIndexForName(const std::vector<PrintTemplateChoiceRow>& rows,
                       const std::optional<std::wstring>& name);

/// The stored default e-waybill template id; -1 when none is stored.
int LoadDefaultExpressTemplateId(CUserDB& db);
/// Stores the id as the default; the row is written only when it differs.
void StoreDefaultExpressTemplateId(CUserDB& db, int id);
