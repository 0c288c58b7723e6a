#include "net/WaybillStoredRows.h"

#include "common/JsonReadHelpers.h"
#include "common/TextConversion.h"
#include "db/SqlText.h"
#include "net/AnswerNumber.h"

namespace {

std::wstring Text(const JsonItemRef& item, const char* key)
{
    return JsonGetStringEx(item, key, kJsonUnlimitedDepth);
}

const cJSON* FirstArray(const JsonItemRef& item, const char* key, bool searchSiblings)
{
    const cJSON* found = JsonFindItem(item, key, searchSiblings, kJsonUnlimitedDepth);
    return cJSON_IsArray(found) ? found : nullptr;
}

std::string Quoted(const std::wstring& text)
{
    return SqlQuote(std::string_view(WideToUtf8A(text)));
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
        const cJSON* templates = FirstArray(companyItem, "standard_template_do", false);
        if (templates == nullptr)
            continue;
        for (cJSON* entry = templates->child; entry != nullptr; entry = entry->next) {
            const JsonItemRef item(entry, false);
            rows.push_back({cpCode, Text(item, "standard_template_id"),
                            Text(item, "standard_template_name"),
                            Text(item, "standard_template_url"),
                            AnswerDecimalInt(Text(item, "standard_waybill_type"))});
        }
    }
    return rows;
}

std::string BuildReplaceWaybillSubscriptionsSql(const std::wstring& sellerNick,
                                                const std::vector<WaybillSubscriptionRow>& rows)
{
    const std::string nick = Quoted(sellerNick);
    std::string sql =
        "begin transaction;delete from cainiao_waybill where seller_nick=" + nick + ";";
    for (const auto& row : rows)
        sql += "insert into cainiao_waybill(seller_nick,cp_code,cp_type,apply_subscription_info) "
               "values(" +
               nick + "," + Quoted(row.cp_code) + "," + std::to_string(row.cp_type) + "," +
               Quoted(row.apply_subscription_info) + ");";
    return sql + "commit;";
}

std::string BuildReplaceStdTemplatesSql(const std::vector<StdTemplateRow>& rows)
{
    std::string sql = "begin transaction;delete from cainiao_cloudprint_templates where type=1;";
    for (const auto& row : rows)
        sql += "insert into cainiao_cloudprint_templates(type,seller_nick,cp_code,keys,templateid,"
               "templatename,templateurl,waybill_type) values(1,''," +
               Quoted(row.cp_code) + ",''," + Quoted(row.templateid) + "," +
               Quoted(row.templatename) + "," + Quoted(row.templateurl) + "," +
               std::to_string(row.waybill_type) + ");";
    return sql + "commit;";
}
