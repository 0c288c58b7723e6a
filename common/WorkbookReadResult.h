#pragma once

/// The outcome of reading a workbook file directly.
enum class WorkbookReadResult {
    Read,      ///< opened, at least one worksheet, rows appended
    NotOpened, ///< not a workbook of the reader's kind, or unreadable
    NoSheets,  ///< a workbook without worksheets
    TooLarge,  ///< the used ranges need more cells than one import may hold
};
