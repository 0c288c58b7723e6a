/*
 * Builds the receiver list's eight fixed columns from a table of captions and widths, numbering
 * them upwards from the index the caller passes.
 */
#include "shipping/ui/AddressReportCtrl.h"

#include <memory>

void CAddressReportCtrl::CreateColumns(int first)
{
    const struct {
        const wchar_t* caption;
        int width;
    } columns[] = {{L"面单号", 120}, {L"姓名", 60}, {L"手机", 100}, {L"电话", 100},
                   {L"省份", 80},    {L"城市", 80}, {L"区", 80},    {L"地址", 280}};
    // With first = 1 the waybill number gets index 1 and the address index 8.
    int item = first;
    for (const auto& column : columns) {
        auto added = std::make_unique<CDReportColumn>(item, column.caption, column.width,
                                                      /*autoSize=*/true, -1, /*sortable=*/false);
        // The waybill number is the task's to write.
        added->SetEditable(item != first);
        AddColumn(std::move(added));
        ++item;
    }
    UsePlainHeader();
}
