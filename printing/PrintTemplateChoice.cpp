/*
 * Reads the enabled templates of either table and keeps the default template's id in the user
 * configuration. Functions that touch the database first make sure it is open and report failure
 * through their result, except the store, which then does nothing. The two index functions work
 * only on rows already loaded.
 */
#include "printing/PrintTemplateChoice.h"

#include "common/TextConversion.h"
#include "db/QueryRows.h"
#include "db/UserDB.h"

namespace {

constexpr const wchar_t* kDefaultExpressTemplateName = L"_orv_default_expresstempateid";
constexpr int kDefaultExpressTemplateKey = 3;

// The open is tried only when the database is closed; a failed try is repeated by the next call.
bool EnsureOpen(CUserDB& db)
{
    return db.IsOpened() || db.OpenOnce(L"tbtrade", 1);
}

const wchar_t* CountSql(PrintTemplateTable table)
{
    return table == PrintTemplateTable::Express
               ? L"select count(*) from custom_express_print_templates where state=1;"
               : L"select count(*) from custom_exchange_print_templates where state=1;";
}

const wchar_t* ListSql(PrintTemplateTable table)
{
    return table == PrintTemplateTable::Express
               ? L"select id,name from custom_express_print_templates where state=1 order by "
                 L"position asc;"
               : L"select id,name from custom_exchange_print_templates where state=1 order by "
                 L"position asc;";
}

} // namespace

int CountEnabledPrintTemplates(CUserDB& db, PrintTemplateTable table)
{
    if (!EnsureOpen(db))
        return -1;
    int count = -1;
    const int rows =
        ForEachRow(db, CountSql(table), "enabled template count",
                   [&](const CppSQLite3Query& query, int) { count = query.getIntField(0); });
    // A count query yields exactly one row even for an empty table, so 0 means no enabled
    // templates and any other row count means failure.
    return rows == 1 ? count : -1;
}

bool LoadEnabledPrintTemplates(CUserDB& db, PrintTemplateTable table,
                               std::vector<PrintTemplateChoiceRow>& rows)
{
    // Cleared before the open, so the caller's old rows don't survive a failure there.
    rows.clear();
    if (!EnsureOpen(db))
        return false;
    const int read = ForEachRow(
        db, ListSql(table), "enabled template list", [&](const CppSQLite3Query& query, int) {
            rows.push_back({query.getIntField(0), Utf8ToWide(query.getStringField(1))});
        });
    // A read that broke off midway must not pass for a shorter list.
    if (read < 0)
        rows.clear();
    return read >= 0;
}

int ChoiceIndexForId(const std::vector<PrintTemplateChoiceRow>& rows, int id)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            return static_cast<int>(i);
    // With ids 4, 7 and 9, id 7 gives index 1, while a vanished id 5 falls back to index 0.
    return rows.empty() ? -1 : 0;
}

int ChoiceIndexForName(const std::vector<PrintTemplateChoiceRow>& rows,
                       const std::optional<std::wstring>& name)
{
    // Without a name the loop doesn't run and the first row is chosen.
    for (size_t i = 0; name && i < rows.size(); ++i)
        if (rows[i].name == *name)
            return static_cast<int>(i);
    return rows.empty() ? -1 : 0;
}

int LoadDefaultExpressTemplateId(CUserDB& db)
{
    if (!EnsureOpen(db))
        return -1;
    std::wstring value;
    int id = -1;
    // Only a positive result counts as found; the text value is read but ignored, since the id is
    // kept in the integer.
    return db.GetUserConfig(kDefaultExpressTemplateName, kDefaultExpressTemplateKey, value, id) > 0
               ? id
               : -1;
}

void StoreDefaultExpressTemplateId(CUserDB& db, int id)
{
    if (EnsureOpen(db))
        db.SetUserConfig(kDefaultExpressTemplateName, kDefaultExpressTemplateKey, L"", id);
}
