/*
 * Collects the valued cells of one sheet, then lays them out as a full rectangle of rows. Add only
 * stores; AppendTo sorts, measures the range, charges it to the caller's budget and fills the
 * rows.
 */
#include "common/WorkbookSheetRows.h"

#include <algorithm>

void CWorkbookSheetRows::Add(uint32_t row, uint32_t column, std::wstring text)
{
    // Past the cap nothing more is stored, and the flag makes AppendTo fail the whole sheet rather
    // than deliver part of it.
    if (m_cells.size() >= kMaxWorkbookCells) {
        m_tooMany = true;
        return;
    }
    std::erase(text, L'\t');
    m_cells.push_back({row, column, std::move(text)});
}

bool CWorkbookSheetRows::AppendTo(CsvRowList& rows, size_t& cellBudget)
{
    if (m_tooMany)
        return false;
    if (m_cells.empty())
        return true;
    // Stability keeps cells of the same place in the order they were added, which the
    // first-non-empty rule below needs.
    std::stable_sort(m_cells.begin(), m_cells.end(), [](const Cell& a, const Cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    uint32_t firstColumn = m_cells.front().column;
    uint32_t lastColumn = firstColumn;
    for (const Cell& cell : m_cells) {
        firstColumn = std::min(firstColumn, cell.column);
        lastColumn = std::max(lastColumn, cell.column);
    }
    const uint64_t width = uint64_t{lastColumn} - firstColumn + 1;
    const uint64_t height = uint64_t{m_cells.back().row} - m_cells.front().row + 1;
    if (width * height > cellBudget)
        return false;
    cellBudget -= static_cast<size_t>(width * height);

    auto cell = m_cells.begin();
    // A row number without cells still yields a row of empty texts.
    for (uint64_t r = m_cells.front().row; r <= m_cells.back().row; ++r) {
        CsvRow row(static_cast<size_t>(width));
        for (; cell != m_cells.end() && cell->row == r; ++cell) {
            std::wstring& slot = row[cell->column - firstColumn];
            if (slot.empty())
                slot = std::move(cell->text);
        }
        rows.push_back(std::move(row));
    }
    m_cells.clear();
    return true;
}
