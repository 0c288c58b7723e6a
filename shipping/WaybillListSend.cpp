/*
 * Turns file rows into list rows and takes one list row through a consignment.
 * WaybillListRowsError checks the parsed file, WaybillListRowOf picks the chosen cells, and
 * SendListRow decides whether a row is attempted before ConsignRow does the shop lookup, the
 * platform call and the local save, in that order. The functions keep no state between calls: the
 * caller applies the returned WaybillListOutcome to its own row.
 */
#include "shipping/WaybillListSend.h"

#include "search/ImportTitleRow.h"

const wchar_t* WaybillListRowsError(const CsvRowList& rows)
{
    // Emptiness is tested first because front() on an empty list is undefined. Only the first
    // row's width is checked, so later rows may still be shorter.
    if (rows.empty())
        return kWaybillListNoRowsText;
    if (rows.front().size() < 2)
        return kWaybillListNarrowText;
    return nullptr;
}

WaybillListRow WaybillListRowOf(const CsvRow& row, const WaybillListColumns& columns)
{
    // Result, preview and send state keep their defaults, so a freshly built row counts as not
    // sent.
    WaybillListRow listRow;
    listRow.waybillCode = CellAt(row, columns.waybill);
    listRow.tid = CellAt(row, columns.order);
    listRow.oid = CellAt(row, columns.subOrder);
    return listRow;
}

std::wstring ConsignRow(ConsignMode mode, const std::wstring& shopText, const std::wstring& tid,
                        const std::wstring& waybillCode, const std::wstring& companyCode,
                        ManualResetEvent* stop, bool& localUpdateFailed,
                        const PlatformCallContext& context)
{
    localUpdateFailed = false;
    const OrderShop shop = ResolveOrderShop(shopText, tid, mode, context);
    if (shop.status == OrderShop::Status::NotFound)
        return NotFoundText(mode);
    if (shop.status == OrderShop::Status::LookupFailed)
        return kShopLookupFailedText;
    if (!SendOrderConsignment(mode, shop.nick, tid, waybillCode, companyCode, stop, context)) {
        std::wstring error = ConsignmentErrorText();
        // A failure must never read as success, even without a reason.
        return error.empty() ? L"发货失败" : error;
    }
    // The platform has accepted the order by now, so a failed save is reported through the flag
    // while the returned text stays empty.
    localUpdateFailed = !SaveWaybillConsignment(tid, waybillCode, companyCode, context);
    return {};
}

WaybillListOutcome SendListRow(ConsignMode mode, const WaybillListRow& row,
                               const std::wstring& shopText, const std::wstring& companyCode,
                               ManualResetEvent* stop, const PlatformCallContext& context)
{
    WaybillListOutcome outcome;
    if (row.sendState == kRowSent)
        return outcome;
    outcome.attempted = true;
    if (row.tid.empty() || row.waybillCode.empty()) {
        // With both numbers missing, the order number's message wins.
        outcome.result = row.tid.empty() ? kEmptyTidText : kEmptyWaybillText;
        outcome.keepPreview = true;
        return outcome;
    }
    bool localUpdateFailed = false;
    const std::wstring error = ConsignRow(mode, shopText, row.tid, row.waybillCode, companyCode,
                                          stop, localUpdateFailed, context);
    const bool send = mode == ConsignMode::Send;
    if (!error.empty()) {
        // sendState stays kRowNotSent on this path, so a later run tries the row again.
        outcome.result = send ? L"发货失败" : L"修改物流失败";
        outcome.preview = error;
        return outcome;
    }
    outcome.result = send ? L"发货成功" : L"修改物流成功";
    outcome.sendState = kRowSent;
    if (localUpdateFailed)
        outcome.preview = kLocalUpdateFailedText;
    return outcome;
}
