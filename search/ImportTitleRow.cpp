/*
 * Reads an import file with an importer created for each call and turns its first row into titles
 * that remember their cell index. A failed title read comes back as a result code, which has a
 * matching message text. To fetch a mapped cell, a caller finds the title by its text and passes
 * that title's column, not its list position, to the cell lookup.
 */
#include "search/ImportTitleRow.h"

#include "common/ImportCSVFileManage.h"

#include <algorithm>

// On failure rows keeps whatever the caller had in it.
bool ImportFileRows(const std::wstring& path, const ImportMessageFn& showMessage, CsvRowList& rows)
{
    CImportCSVFileManage importer(showMessage);
    if (!importer.ImportFile(path))
        return false;
    rows = importer.Rows();
    return true;
}

// Skipped cells still count for the index: the row A, empty, B gives A with column 0 and B with
// column 2.
std::vector<ImportColumnTitle> ImportRowTitles(const CsvRow& row)
{
    std::vector<ImportColumnTitle> titles;
    for (size_t column = 0; column < row.size(); ++column)
        if (!row[column].empty())
            titles.push_back({row[column], static_cast<int>(column)});
    return titles;
}

// Titles are cleared first and filled only for Ok. The title check comes before the dataRows
// check, so a file with just one blank row reports NoTitles, not NoRows.
ImportTitleResult ReadImportTitles(const std::wstring& path, const ImportMessageFn& showMessage,
                                   std::vector<ImportColumnTitle>& titles, bool dataRows)
{
    titles.clear();
    CsvRowList rows;
    if (!ImportFileRows(path, showMessage, rows))
        return ImportTitleResult::Unreadable;
    if (rows.empty())
        return ImportTitleResult::NoRows;
    std::vector<ImportColumnTitle> first = ImportRowTitles(rows.front());
    if (first.empty())
        return ImportTitleResult::NoTitles;
    if (dataRows && rows.size() < 2)
        return ImportTitleResult::NoRows;
    titles = std::move(first);
    return ImportTitleResult::Ok;
}

const wchar_t* ImportTitleErrorText(ImportTitleResult result)
{
    switch (result) {
    case ImportTitleResult::Unreadable:
        return L"文件解析失败，请选择CSV文件，如果是excel文件，请确认安装了excel程序";
    case ImportTitleResult::NoRows:
        return L"导入CSV文件没有数据，请检查你的CSV文件是否合法";
    case ImportTitleResult::NoTitles:
        return L"请检查你的CSV文件是否合法，文件第一行是导入字段标题";
    case ImportTitleResult::Ok:
        break;
    }
    return nullptr;
}

// With titles from the row A, empty, B, looking up B returns 1, while its column is 2. Among equal
// titles the first wins.
int FindImportTitle(const std::vector<ImportColumnTitle>& titles, const std::wstring& text)
{
    auto found = std::find_if(titles.begin(), titles.end(),
                              [&](const ImportColumnTitle& t) { return t.title == text; });
    return found == titles.end() ? -1 : static_cast<int>(found - titles.begin());
}

// Returns a reference, so the fallback is a static string that outlives the call. A reference to a
// real cell is valid only while the row exists unchanged.
const std::wstring& CellAt(const CsvRow& row, int column)
{
    static const std::wstring empty;
    if (column < 0 || static_cast<size_t>(column) >= row.size())
        return empty;
    return row[static_cast<size_t>(column)];
}
