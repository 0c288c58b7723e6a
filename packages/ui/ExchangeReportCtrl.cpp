/*
 * Defines the grid's fixed columns and takes rows out on request. A right click reaches
 * OnRButtonUp through the hook, the menu's command goes on to RemoveRow, and the owner's handler
 * decides there whether the record leaves. Until SetRemoveHandler has run, RemoveRow refuses every
 * row.
 */
#include "packages/ui/ExchangeReportCtrl.h"

#include "packages/ui/PackageReportCtrl.h"
#include "ui/DReportRows.h"

#include <algorithm>
#include <wx/menu.h>

void CExchangeReportCtrl::CreateColumns(int first)
{
    AddBuilderColumns(*this, first,
                      {{L"姓名", 60},
                       {L"手机", 90},
                       {L"地址", 220},
                       {L"订单号", 168},
                       {L"子单", 46},
                       {L"总件", 46},
                       {L"货号|件数|销售属性", 320}});
}

void CExchangeReportCtrl::SetRemoveHandler(RemoveHandler handler)
{
    m_remove = std::move(handler);
    SetRightClickHook([this](int x, int y, std::intptr_t) { OnRButtonUp(wxPoint(x, y)); }, 0);
    EnableRightClickHook(true);
}

void CExchangeReportCtrl::OnRButtonUp(const wxPoint& client)
{
    // The point is relative to this control but the hit test works in the rows window, so it is
    // converted by way of screen coordinates.
    const wxPoint rowsPoint = GetRowsWindow()->ScreenToClient(ClientToScreen(client));
    const int row = HitTestRow(rowsPoint);
    if (row < 0)
        return;
    wxMenu menu;
    menu.Append(kRemoveRowCommand, wxString::FromUTF8("删除当前记录"));
    if (GetPopupMenuSelectionFromUser(menu, client) == kRemoveRowCommand)
        RemoveRow(row);
}

bool CExchangeReportCtrl::RemoveRow(int row)
{
    const auto& rows = GetCore().GetRows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || !rows[row].record || !m_remove)
        return false;
    // The handler gets the record's position in the record list, which is looked up by pointer and
    // not taken from the displayed row number.
    CDReportRecordBase* record = rows[row].record;
    const auto& records = GetCore().GetRecords();
    const auto found = std::find_if(records.begin(), records.end(),
                                    [record](const auto& held) { return held.get() == record; });
    // The owner is asked while the grid still holds the record; a refusal leaves both lists as
    // they were.
    if (found == records.end() || !m_remove(*record, static_cast<size_t>(found - records.begin())))
        return false;
    GetCore().RemoveRecord(record);
    Populate();
    return true;
}
