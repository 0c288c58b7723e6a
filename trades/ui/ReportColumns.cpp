/*
 * Fills a grid with columns described by a table, then sets its layout number.
 */
#include "trades/ui/ReportColumns.h"

void AddReportColumns(CDReportCtrlBase& grid, const ReportColumnDef* table, size_t count, int first,
                      int layoutId)
{
    grid.EnableMarkup(true);
    for (size_t i = 0; i < count; ++i) {
        const ReportColumnDef& def = table[i];
        // A null or empty caption skips the entry without shifting others, because positions come
        // from itemIndex: with first 2, itemIndex 5 gives 7 either way.
        if (!def.caption || !*def.caption)
            continue;
        auto column = std::make_unique<CDReportColumn>(first + def.itemIndex, def.caption,
                                                       def.width, def.autoSize != 0, def.icon,
                                                       def.sortable != 0, def.visible != 0);
        column->m_tickColumn = 0;
        column->m_tag = def.columnId;
        grid.AddColumn(std::move(column));
    }
    grid.SetLayoutId(layoutId);
}
