/*
 * Builds the SQL for the batch list's commands and reads package columns for copying. The
 * functions that take ids expect a finished, quoted list as JoinBatchIds makes it, since they
 * place it in the SQL as it stands.
 */
#include "packages/BatchCommands.h"

#include "common/Log.h"
#include "common/SqlLiteral.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "trades/ListCopyText.h"

#include <cstring>

std::wstring JoinBatchIds(const std::vector<std::wstring>& keys)
{
    return JoinWithQuotes(keys, 1);
}

std::wstring BatchPackageFilter(const std::wstring& ids)
{
    return L" batch_id in(" + ids + L")";
}

std::wstring BuildBatchStampStatement(BatchStamp stamp, const std::wstring& ids,
                                      const std::wstring& now, int templateId,
                                      const std::wstring& templateName)
{
    const std::wstring where = L" where id in(" + ids + L")";
    switch (stamp) {
    case BatchStamp::Consigned:
        return L"update batchpackage set consign_time=" + SqlQuote(now) + where + L";";
    case BatchStamp::WaybillsPrinted:
        return L"update batchpackage set express_print_time=" + SqlQuote(now) + where + L";";
    case BatchStamp::InvoicesPrinted:
        return L"update batchpackage set invoice_facesheet_templateid=" +
               std::to_wstring(templateId) + L",invoice_facesheet_templatename=" +
               SqlQuote(templateName) + L",invoice_print_time=" + SqlQuote(now) + where + L";";
    // Of batches 1 and 2, where 2 still has a package with dbflag 0, only batch 1 is flagged.
    case BatchStamp::Deleted:
        return L"update batchpackage set dbflag=1" + where +
               L" and not exists(select 1 from packageinfo b where b.batch_id=batchpackage.id "
               L"and b.dbflag=0);";
    }
    // Reached only by a value outside the enumeration; the result is then empty text.
    return {};
}

// field is inserted as a bare column name, so it must name a column of packageinfo. Null and empty
// values are left out, so the result can be shorter than the row count and its positions need not
// match those of another column.
std::vector<std::wstring> QueryPackageValuesOfBatches(CSQLite3DBEx& db, const std::wstring& ids,
                                                      const char* field)
{
    const std::wstring sql = L"select " + Utf8ToWide(field) +
                             L" from packageinfo where dbflag=0 and batch_id in(" + ids + L");";
    CppSQLite3Table table = db.GetReadOnlyTableWide(sql); // no fields: the read failed
    // A select that matches no row still has its one field, so this tells a failed read from an
    // empty result.
    if (table.numFields() == 0) {
        LogError("batch list: the %s values of the batches could not be read", field);
        return {};
    }
    std::vector<std::wstring> values;
    values.reserve(table.numRows());
    for (int row = 0; row < table.numRows(); ++row) {
        table.setRow(row);
        const char* value = table.fieldValue(0);
        if (value && *value)
            values.push_back(Utf8ToWide(std::string_view(value, std::strlen(value))));
    }
    return values;
}

std::wstring QueryPackageFieldOfBatches(CSQLite3DBEx& db, const std::wstring& ids,
                                        const char* field)
{
    return JoinCopyValues(QueryPackageValuesOfBatches(db, ids, field));
}
