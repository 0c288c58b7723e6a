#pragma once

// The parts every detail page of trades and sub-orders is built from: the
// document around a centred block 98% wide, the grey head tables, the column
// widths of the row tables and the escaping of inserted texts. No state; any
// thread.

#include <span>
#include <string>
#include <string_view>

struct DetailColumn {
    const wchar_t* caption;
    const wchar_t* width; ///< a CSS width, "35%"
};

/// Opens the document: head with an empty title and the page's styles, body
/// and the centred block.
void OpenDetailPage(std::wstring& out);
/// Closes what OpenDetailPage opened.
void CloseDetailPage(std::wstring& out);

/// A full-width grey head table with one cell per column.
void AppendHeadTable(std::wstring& out, std::span<const DetailColumn> columns);
/// Opens a fixed-layout row table of the columns' widths (the caller adds
/// the rows and "</table>").
void OpenRowTable(std::wstring& out, std::span<const DetailColumn> columns);

/// A record's text as page text: ampersand, angle brackets and both quotes as
/// character references, so it can neither open an element nor end an
/// attribute value.
void AppendText(std::wstring& out, std::wstring_view text);
/// A cell holding the text.
void AppendTextCell(std::wstring& out, std::wstring_view text);
