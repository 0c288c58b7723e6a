#pragma once

// The column choices of the consignment imports: the non-empty cells of a
// file's first row, each with its position among all the row's cells (empty
// cells count but offer nothing), and the header checks of the parameter
// dialogs.

#include "common/CsvSplitter.h"
#include "common/ImportMessages.h"

#include <string>
#include <vector>

struct ImportHeaderColumn {
    std::wstring title;
    int position = -1;
};

using ImportHeaderColumns = std::vector<ImportHeaderColumn>;

/// The non-empty cells of the row with their positions, in row order.
ImportHeaderColumns HeaderColumnsOf(const CsvRow& header);

/// The index (in columns) of the first title equal to the text, exactly and
/// case-sensitively; -1 when none.
int FindHeaderColumn(const ImportHeaderColumns& columns, std::wstring_view title);

inline constexpr const wchar_t* kImportParseFailedText =
    L"文件解析失败，请选择CSV文件，如果是excel文件，请确认安装了excel程序";
inline constexpr const wchar_t* kImportNoRowsText =
    L"导入CSV文件没有数据，请检查你的CSV文件是否合法";
inline constexpr const wchar_t* kImportNoHeaderText =
    L"请检查你的CSV文件是否合法，文件第一行是导入字段标题";

struct ImportHeaderResult {
    std::wstring error; ///< the box to show; empty when the header was read
    ImportHeaderColumns columns;
};

/// Reads the file with the importer (whose own failures go to showMessage)
/// and returns its header's columns, or the box the dialog shows.
ImportHeaderResult ReadImportHeader(const std::wstring& path, const ImportMessageFn& showMessage);

/// A cell of the row, empty when the position is -1 or past the row's end.
const std::wstring& CellAt(const CsvRow& row, int position);
