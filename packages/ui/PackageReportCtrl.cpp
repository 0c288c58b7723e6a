/*
 * Adds columns from caption and width pairs, counting the item index up from the caller's first,
 * then sets the plain header.
 */
#include "packages/ui/PackageReportCtrl.h"

#include <memory>

void AddBuilderColumns(CDReportCtrl& grid, int first, std::initializer_list<BuilderColumn> columns)
{
    int item = first;
    for (const BuilderColumn& column : columns) {
        auto added = std::make_unique<CDReportColumn>(item++, column.caption, column.width,
                                                      /*autoSize=*/true, -1, /*sortable=*/false);
        added->SetWordBreak(true);
        grid.AddColumn(std::move(added));
    }
    grid.UsePlainHeader();
}

void CPackageReportCtrl::CreateColumns(int first)
{
    // The captions follow the order in which CPackageRecord adds its cells; reordering one without
    // the other would put values under the wrong heading.
    AddBuilderColumns(*this, first,
                      {{L"面单号", 120},
                       {L"姓名", 50},
                       {L"手机", 90},
                       {L"地址", 220},
                       {L"订单号", 168},
                       {L"子单", 46},
                       {L"总件", 46},
                       {L"货号|件数|销售属性", 320}});
}
