/*
 * Turns the first row of an import file into column choices and reads cells by the position a
 * choice holds. FindHeaderColumn returns an index into the choices, not a cell position: for the
 * header "A,,B", B has index 1 but position 2, and CellAt needs the 2.
 */
#include "shipping/ImportHeaderColumns.h"

#include "common/ImportCSVFileManage.h"

ImportHeaderColumns HeaderColumnsOf(const CsvRow& header)
{
    ImportHeaderColumns columns;
    for (size_t position = 0; position < header.size(); ++position)
        if (!header[position].empty())
            columns.push_back({header[position], static_cast<int>(position)});
    return columns;
}

int FindHeaderColumn(const ImportHeaderColumns& columns, std::wstring_view title)
{
    for (size_t index = 0; index < columns.size(); ++index)
        if (columns[index].title == title)
            return static_cast<int>(index);
    return -1;
}

ImportHeaderResult ReadImportHeader(const std::wstring& path, const ImportMessageFn& showMessage)
{
    CImportCSVFileManage importer(showMessage);
    if (!importer.ImportFile(path))
        return {kImportParseFailedText, {}};
    const CsvRowList& rows = importer.ImportedRows();
    if (rows.empty())
        return {kImportNoRowsText, {}};
    // This refuses a first row without cells; one whose cells are all blank passes with no
    // columns.
    if (rows.front().empty())
        return {kImportNoHeaderText, {}};
    return {{}, HeaderColumnsOf(rows.front())};
}

const std::wstring& CellAt(const CsvRow& row, int position)
{
    // Static, so the returned reference outlives the call.
    static const std::wstring empty;
    return position >= 0 && static_cast<size_t>(position) < row.size() ? row[position] : empty;
}
