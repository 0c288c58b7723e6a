/*
 * Appends pieces of HTML to a string owned by the caller, so a page comes out in the order of the
 * calls: open, tables, close. Head and row tables take their widths from the same kind of column
 * list, which lets separate tables line up. Record texts pass through the escaping functions,
 * while captions and widths are written as they are.
 */
#include "trades/DetailPageHtml.h"

#include "common/MarkupEscape.h"

namespace {

// Ends inside the open page block; kPageClose has to close the same elements in reverse order.
constexpr const wchar_t* kPageOpen =
    L"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title></title><style>"
    L"body{margin:0;font-size:12px;text-align:center}"
    L".page{width:98%;margin:0 auto}"
    L"table{border-collapse:collapse;text-align:center}"
    L".notes{text-align:left}"
    L".buyer{width:100%;text-align:left}"
    L".head{width:100%;background:#f9f9f9;border:1px solid #ececec}"
    L".block{border:1px solid #ddd}"
    L".tradeline{width:100%;background:#eaf8ff}"
    L".tradeline span{margin-left:50px}"
    L".rows{width:100%;table-layout:fixed}"
    L".rows td{border-left:1px solid #ddd;border-bottom:1px solid #ddd}"
    L".goods{text-align:left}"
    L"</style></head><body><div class=\"page\">";
constexpr const wchar_t* kPageClose = L"</div></body></html>";

// Widths go into the style attribute unescaped, so they must be plain CSS widths such as "35%",
// and not null.
void AppendColumnGroup(std::wstring& out, std::span<const DetailColumn> columns)
{
    out += L"<colgroup>";
    for (const DetailColumn& column : columns) {
        out += L"<col style=\"width:";
        out += column.width;
        out += L"\">";
    }
    out += L"</colgroup>";
}

} // namespace

void OpenDetailPage(std::wstring& out)
{
    out += kPageOpen;
}

void CloseDetailPage(std::wstring& out)
{
    out += kPageClose;
}

void AppendHeadTable(std::wstring& out, std::span<const DetailColumn> columns)
{
    out += L"<table class=\"head\">";
    AppendColumnGroup(out, columns);
    out += L"<tr>";
    // Same order as the column group above, so the first caption gets the first width.
    for (const DetailColumn& column : columns) {
        out += L"<td>";
        out += column.caption;
        out += L"</td>";
    }
    out += L"</tr></table>";
}

void OpenRowTable(std::wstring& out, std::span<const DetailColumn> columns)
{
    out += L"<table class=\"rows\">";
    // With the fixed layout of the "rows" class these widths hold, however long a cell's text is.
    AppendColumnGroup(out, columns);
}

void AppendText(std::wstring& out, std::wstring_view text)
{
    out += EscapeMarkupText(text);
}

void AppendTextCell(std::wstring& out, std::wstring_view text)
{
    // The tags are added around the escaped text, never passed through AppendText, which would
    // turn them into visible characters.
    out += L"<td>";
    AppendText(out, text);
    out += L"</td>";
}
