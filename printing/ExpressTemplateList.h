#pragma once

// The rows of the e-waybill template manager's list: every template's id,
// name and position, and the statements that add, rename and delete one.
// Names go into the SQL as quoted literals, apostrophes doubled. Moving an
// entry in the list changes no row: the order always comes from position.

#include <string>
#include <vector>

class CUserDB;

struct ExpressTemplateListRow {
    int id = 0;
    std::wstring name;
    int position = 0;
};

/// The rows by ascending position; false (logged) when the select failed.
/// Opens the trade database when needed.
bool LoadExpressTemplateList(CUserDB& db, std::vector<ExpressTemplateListRow>& rows);

/// Inserts a new template: state 0, the name and position, counters and
/// print_trade_keys 0, separator ",", an empty service_info form and every
/// other text empty. The new row id, or a value <= 0 when it failed.
int InsertExpressTemplate(CUserDB& db, const std::wstring& name, int position);

/// The change count (1 when the row existed), negative on failure.
int RenameExpressTemplate(CUserDB& db, int id, const std::wstring& name);
int DeleteExpressTemplate(CUserDB& db, int id);
