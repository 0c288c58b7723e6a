/*
 * Turns the platform's company answer into rows, and rows into one SQL batch.
 * SyncLogisticsCompanies runs the batch only when the reader gave rows; the builder does not check
 * this itself, and an empty list would produce a batch that just clears the table.
 */
#include "net/LogisticsCompanyRows.h"

#include "common/JsonReadHelpers.h"
#include "db/SqlText.h"

namespace {

std::wstring Text(const JsonItemRef& item, const char* key)
{
    return JsonGetStringEx(item, key, kJsonUnlimitedDepth);
}

} // namespace

std::optional<std::vector<LogisticsCompanyRow>> ReadLogisticsCompanyRows(const JsonItemRef& answer)
{
    const cJSON* array =
        JsonFindItem(answer, "logistics_resource_d_t_o", true, kJsonUnlimitedDepth);
    // cJSON_IsArray is also false for a null pointer, so a member that was not found needs no test
    // of its own before child is read.
    if (!cJSON_IsArray(array) || array->child == nullptr)
        return std::nullopt;
    std::vector<LogisticsCompanyRow> rows;
    for (cJSON* element = array->child; element != nullptr; element = element->next) {
        const JsonItemRef item(element, false);
        rows.push_back(
            {Text(item, "resource_code"), Text(item, "resource_name"), Text(item, "reg_mail_no")});
    }
    return rows;
}

std::wstring BuildReplaceLogisticsCompaniesSql(const std::vector<LogisticsCompanyRow>& rows)
{
    std::wstring sql = L"begin transaction;delete from logistics_companies;";
    int id = 0;
    for (const auto& row : rows)
        sql += L"insert into logistics_companies (id,code,name,reg_mail_no) values(" +
               std::to_wstring(++id) + L"," + SqlQuote(row.code) + L"," + SqlQuote(row.name) +
               L"," + SqlQuote(row.reg_mail_no) + L");";
    return sql + L"commit;";
}
