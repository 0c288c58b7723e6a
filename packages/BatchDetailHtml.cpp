/*
 * Turns one batch row into a small HTML page of label and value pairs, either from a row the
 * caller already holds or from one read by id. The loading function runs the select, fills a
 * BatchPackageRow and hands it to the building function, so both ways give the same page. An empty
 * string stands for no page, since a built page has at least its frame.
 */
#include "packages/BatchDetailHtml.h"

#include "common/Log.h"
#include "common/MarkupParser.h"
#include "common/MarkupPlainText.h"
#include "common/StringHelpers.h"
#include "packages/PackageListQueries.h"

namespace {

// A summary that is not markup is shown as it stands.
std::wstring DescText(const std::wstring& desc)
{
    const MarkupDocumentPtr document = ParseMarkup(desc);
    if (!document)
        return desc;
    // Markup is reduced to its text here and escaped later by AppendValue, so its tags do not show
    // on the page.
    std::wstring text = GetMarkupPlainText(document.get());
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\n'))
        text.pop_back();
    return text;
}

// The label goes in as raw HTML and only the value is escaped, so pass fixed text as the label.
// Each call closes the paragraph of the call before it; the first has none to close, and the
// builder closes the last one.
void AppendValue(std::wstring& html, const wchar_t* label, std::wstring_view value, bool first)
{
    html += first ? L"<p><strong>" : L"</p><p><strong>";
    html += label;
    html += L"</strong>";
    html += HtmlHexEscape(value);
}

} // namespace

std::wstring BuildBatchDetailHtml(const BatchPackageRow& batch)
{
    std::wstring html = L"<html><head><title></title></head><body><div style=\"width:98%\">";
    AppendValue(html, L"批次名称：", batch.name, true);
    AppendValue(html, L"批次生成时间：", batch.created, false);
    AppendValue(html, L"批次备注：", DescText(batch.desc), false);
    AppendValue(html, L"订单个数：", std::to_wstring(batch.orderCount), false);
    AppendValue(html, L"商品总数：", std::to_wstring(batch.goodsCount), false);
    AppendValue(html, L"批次包裹个数：", std::to_wstring(batch.packageCount), false);
    AppendValue(html, L"有效面单个数：", std::to_wstring(batch.validPackageCount), false);
    AppendValue(html, L"快递公司：", batch.expressName, false);
    AppendValue(html, L"快递打印模板：", batch.expressTemplateName, false);
    AppendValue(html, L"快递打印时间：", batch.expressPrintTime, false);
    AppendValue(html, L"发货单模板：", batch.invoiceTemplateName, false);
    AppendValue(html, L"发货单打印时间：", batch.invoicePrintTime, false);
    html += L"</p></div></body></html>";
    return html;
}

std::wstring LoadBatchDetailHtml(CSQLite3DBEx& db, int batchId)
{
    // No fields: the read failed; no row: no such batch.
    CppSQLite3Table table = db.GetReadOnlyTableWide(BuildBatchDetailStatement(batchId));
    if (table.numFields() == 0) {
        LogError("batch list: the details of batch %d could not be read", batchId);
        return {};
    }
    if (table.numRows() == 0)
        return {};
    table.setRow(0);
    BatchPackageRow batch;
    ReadBatchListRow(table, batch);
    return BuildBatchDetailHtml(batch);
}
