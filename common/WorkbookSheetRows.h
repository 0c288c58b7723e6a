#pragma once

// The cells of one worksheet, collected in any order, turned into rows over
// the sheet's used range: the smallest rectangle that holds every cell with
// a value. Every row of the range has one cell per column of the range
// (empty cells as empty texts), as the spreadsheet's used range gives them.

#include "common/CsvSplitter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// Cells (rectangle cells, empty ones included) one workbook import may
/// produce; a sparse sheet whose used range is far larger is refused rather
/// than filling memory with empty texts.
inline constexpr size_t kMaxWorkbookCells = size_t{1} << 24;

class CWorkbookSheetRows {
public:
    /// Adds a cell with a value (0-based row and column); tabs are removed
    /// from its text. Of cells at the same place the first non-empty wins.
    void Add(uint32_t row, uint32_t column, std::wstring text);

    /// Appends the rows of the used range to rows, spending cellBudget.
    /// False, with nothing appended, when the range needs more cells than
    /// the budget holds.
    bool AppendTo(CsvRowList& rows, size_t& cellBudget);

private:
    struct Cell {
        uint32_t row;
        uint32_t column;
        std::wstring text;
    };
    std::vector<Cell> m_cells;
    bool m_tooMany = false;
};
