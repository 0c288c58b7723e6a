#include "db/QueryHtml.h"

#include "common/MarkupEscape.h"
#include "common/TextConversion.h"

namespace {

std::wstring Cell(const char* utf8)
{
    return L"<td>" + EscapeMarkupText(Utf8ToWide(utf8 ? utf8 : "")) + L"</td>";
}

} // namespace

// The rows are rendered in one pass and counted on the way, instead of
// stepping to the end, resetting and running the statement a second time:
// the page is the same and the statement runs once.
std::wstring RenderQueryHtml(CppSQLite3Query& query)
{
    const int columns = query.numFields();
    std::wstring header = L"<tr><td>序号</td>";
    for (int i = 0; i < columns; ++i)
        header += Cell(query.fieldName(i));
    header += L"</tr>";

    std::wstring rows;
    int count = 0;
    try {
        for (; !query.eof(); query.nextRow(), ++count) {
            rows += L"<tr><td>" + std::to_wstring(count) + L"</td>";
            for (int i = 0; i < columns; ++i)
                rows += Cell(query.fieldValue(i));
            rows += L"</tr>";
        }
    } catch (const CppSQLite3Exception&) {
        query.finalize();
        throw;
    }

    std::wstring page = L"<style>.font{font-size:14px}</style><table class=\"font\" width=\"92%\" "
                        L"border=\"1\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\">";
    page += L"<tr><td td colspan=" + std::to_wstring(columns) + L">一共搜到 " +
            std::to_wstring(count) + L" 条符合条件的数据</td></tr>";
    page += header;
    page += rows;
    page += L"</table>";
    return page;
}
