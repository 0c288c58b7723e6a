#pragma once

/// The outcome of reading a workbook file directly.
enum class WorkbookReadResult {
    Read,         ///< opened, at least one worksheet, rows appended
    NotOpened,    ///< not a workbook of the reader's kind, or unreadable
    NoSheets,     ///< a workbook without worksheets
    TooLarge,     ///< the used ranges need more cells than one import may hold
    PartTooLarge, ///< a part of the archive unpacks beyond what one import may read
    CellTooLong,  ///< a cell or shared text is longer than a spreadsheet cell holds
    Malformed,    ///< a part is not well-formed, or a cell names no cell or no text
    Damaged,      ///< the reader itself failed on the file (it crashed or hung)
};
