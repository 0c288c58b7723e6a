/*
 * Converts waybill answers into rows and rows into SQL text, without touching the database itself.
 * The readers return an empty optional when the expected array is missing and an empty vector when
 * it has no elements; the caller relies on that difference to decide whether stored rows may be
 * replaced. The writers put the delete and all inserts into one transaction text, to be executed
 * as a whole.
 */
#include "net/WaybillStoredRows.h"

#include "common/JsonReadHelpers.h"
#include "db/SqlText.h"
#include "net/AnswerNumber.h"

namespace {

std::wstring Text(const JsonItemRef& item, const char* key)
{
    return JsonGetStringEx(item, key, kJsonUnlimitedDepth);
}

// Gives null both for a missing key and for a value that is not an array. Only the first match is
// tested; a later array of the same name is not looked for.
const cJSON* FirstArray(const JsonItemRef& item, const char* key, bool searchSiblings)
{
    const cJSON* found = JsonFindItem(item, key, searchSiblings, kJsonUnlimitedDepth);
    return cJSON_IsArray(found) ? found : nullptr;
}

} // namespace

std::optional<std::vector<WaybillSubscriptionRow>>
ReadWaybillSubscriptionRows(const JsonItemRef& answer)
{
    const cJSON* array = FirstArray(answer, "waybill_apply_subscription_info", true);
    if (array == nullptr)
        return std::nullopt;
    std::vector<WaybillSubscriptionRow> rows;
    for (cJSON* element = array->child; element != nullptr; element = element->next) {
        const JsonItemRef item(element, false);
        // Keeps the whole element in printed form next to the two columns, so that branch accounts
        // and services can be parsed from the stored row later.
        rows.push_back(
            {Text(item, "cp_code"), AnswerDecimalInt(Text(item, "cp_type")), JsonItemPrint(item)});
    }
    return rows;
}

std::optional<std::vector<StdTemplateRow>> ReadStdTemplateRows(const JsonItemRef& answer)
{
    const cJSON* array = FirstArray(answer, "standard_template_result", true);
    if (array == nullptr)
        return std::nullopt;
    std::vector<StdTemplateRow> rows;
    for (cJSON* company = array->child; company != nullptr; company = company->next) {
        const JsonItemRef companyItem(company, false);
        const std::wstring cpCode = Text(companyItem, "cp_code");
        // Siblings are excluded here: a company without templates would otherwise take the list of
        // the next company and store it under its own code.
        const cJSON* templates = FirstArray(companyItem, "standard_template_do", false);
        // Such a company adds no rows but does not spoil the answer: one company with 3 templates
        // and one with none give 3 rows.
        if (templates == nullptr)
            continue;
        for (cJSON* entry = templates->child; entry != nullptr; entry = entry->next) {
            const JsonItemRef item(entry, false);
            // The company code is repeated in each row because the templates are stored flat. The
            // order must match the members of StdTemplateRow.
            rows.push_back({cpCode, Text(item, "standard_template_id"),
                            Text(item, "standard_template_name"),
                            Text(item, "standard_template_url"),
                            AnswerDecimalInt(Text(item, "standard_waybill_type"))});
        }
    }
    return rows;
}

std::wstring BuildReplaceWaybillSubscriptionsSql(const std::wstring& sellerNick,
                                                 const std::vector<WaybillSubscriptionRow>& rows)
{
    // SqlQuote supplies the quotation marks too, which is why none are written around the value
    // below.
    const std::wstring nick = SqlQuote(sellerNick);
    // The delete is limited to this seller, so other sellers' subscriptions survive. With no rows
    // the text is just begin, delete and commit.
    std::wstring sql =
        L"begin transaction;delete from cainiao_waybill where seller_nick=" + nick + L";";
    for (const auto& row : rows)
        sql += L"insert into cainiao_waybill(seller_nick,cp_code,cp_type,apply_subscription_info) "
               L"values(" +
               nick + L"," + SqlQuote(row.cp_code) + L"," + std::to_wstring(row.cp_type) + L"," +
               SqlQuote(row.apply_subscription_info) + L");";
    return sql + L"commit;";
}

std::wstring BuildReplaceStdTemplatesSql(const std::vector<StdTemplateRow>& rows)
{
    // Template rows of other types stay. The inserts write type 1 again, so the next replacement
    // finds them.
    std::wstring sql = L"begin transaction;delete from cainiao_cloudprint_templates where type=1;";
    for (const auto& row : rows)
        sql += L"insert into cainiao_cloudprint_templates(type,seller_nick,cp_code,keys,templateid,"
               L"templatename,templateurl,waybill_type) values(1,''," +
               SqlQuote(row.cp_code) + L",''," + SqlQuote(row.templateid) + L"," +
               SqlQuote(row.templatename) + L"," + SqlQuote(row.templateurl) + L"," +
               std::to_wstring(row.waybill_type) + L");";
    return sql + L"commit;";
}
