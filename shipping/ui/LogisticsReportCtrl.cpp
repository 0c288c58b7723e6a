/*
 * Builds the four list columns with consecutive item indexes from first, so first = 1 gives 1 to
 * 4. Sorting stays off because the dialog matches records to file rows by position.
 */
#include "shipping/ui/LogisticsReportCtrl.h"

#include <memory>

void CLogisticsReportCtrl::CreateColumns(int first)
{
    const struct {
        const wchar_t* caption;
        int width;
        bool editable;
    } columns[] = {{L"快递单号", 120, true},
                   {L"订单号", 120, true},
                   {L"子订单号", 120, true},
                   {L"", 60, false}};
    int item = first;
    for (const auto& column : columns) {
        auto added = std::make_unique<CDReportColumn>(item++, column.caption, column.width,
                                                      /*autoSize=*/true, -1, /*sortable=*/false);
        added->SetEditable(column.editable);
        AddColumn(std::move(added));
    }
    UsePlainHeader();
}
