#include "packages/ui/PackageReportCtrl.h"

#include <memory>

void CPackageReportCtrl::CreateColumns(int first)
{
    const struct {
        const wchar_t* caption;
        int width;
    } columns[] = {{L"面单号", 120}, {L"姓名", 50}, {L"手机", 90}, {L"地址", 220},
                   {L"订单号", 168}, {L"子单", 46}, {L"总件", 46}, {L"货号|件数|销售属性", 320}};
    int item = first;
    for (const auto& column : columns) {
        auto added = std::make_unique<CDReportColumn>(item++, column.caption, column.width,
                                                      /*autoSize=*/true, -1, /*sortable=*/false);
        added->SetWordBreak(true);
        AddColumn(std::move(added));
    }
    UsePlainHeader();
}
