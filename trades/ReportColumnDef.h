#pragma once

// One entry of a list window's static column table, and the kinds of cell a
// list record shows. The tables live beside their records in this folder; the
// windows turn them into grid columns.

#include <cstdint>

struct ReportColumnDef {
    const wchar_t* caption;   ///< shown in the header; null or empty: skipped
    const wchar_t* fieldName; ///< the field shown (informational)
    std::int32_t itemIndex;   ///< the record's data item, counted from the first free one
    std::int32_t width;
    std::int32_t autoSize;
    std::int32_t columnId; ///< the column's tag, which copy and export commands ask for
    std::int32_t icon;     ///< -1: none
    std::int32_t sortable;
    std::int32_t visible; ///< 0: only in the field chooser
};
