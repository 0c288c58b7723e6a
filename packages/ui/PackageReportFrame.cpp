#include "packages/ui/PackageReportFrame.h"

#include "common/SystemHelpers.h"
#include "packages/PackageListQueries.h"
#include "packages/PackageReportRecord.h"
#include "packages/ui/PackageListServices.h"
#include "packages/ui/PackageReportView.h"
#include "trades/ListCopyText.h"
#include "ui/DReportDBViewBase.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPackageReportFrame, CDReportFrameBase);

std::wstring CPackageReportFrame::BuildQueryCondition(const PackageSearchParam& search)
{
    return BuildPackageQueryCondition(search);
}

void CPackageReportFrame::LoadRows(const PackageSearchParam& search)
{
    if (GetView())
        LoadStatement(BuildPackageListStatement(search));
}

wxString CPackageReportFrame::DetailPaneCaption() const
{
    return wxString::FromUTF8("包裹信息");
}

std::vector<ListMenuItem> CPackageReportFrame::ContextMenuItems() const
{
    return {{PackageMenuCommand::PreviewWaybill, L"面单预览"},
            {0, nullptr},
            {ListMenuCommand::TickSelected, L"勾选选择"},
            {0, nullptr},
            {PackageMenuCommand::CopyWaybillCodes, L"复制快递单号(多选)"},
            {ListMenuCommand::CopyTids, L"复制订单号(多选)"},
            {ListMenuCommand::CopyOids, L"复制子订单号(多选)"}};
}

bool CPackageReportFrame::RunContextCommand(int command)
{
    switch (command) {
    case PackageMenuCommand::PreviewWaybill:
        PreviewSelectedWaybill();
        return true;
    case PackageMenuCommand::CopyWaybillCodes:
        CopySelectedField(&CPackageInfo::waybill_code);
        return true;
    case ListMenuCommand::CopyTids:
        CopySelectedField(&CPackageInfo::tid);
        return true;
    case ListMenuCommand::CopyOids:
        CopySelectedField(&CPackageInfo::oids);
        return true;
    default:
        return CListReportFrame::RunContextCommand(command);
    }
}

std::wstring CPackageReportFrame::CopySelectedField(std::wstring CPackageInfo::*field)
{
    if (!GetView())
        return {};
    std::vector<std::wstring> values;
    for (const CDReportRecordBase* record :
         GetView()->GetReportCtrl().GetCore().GetSelectedRecords())
        values.push_back(static_cast<const CPackageReportRecord&>(*record).Package().*field);
    const std::wstring text = JoinCopyValues(values);
    if (!text.empty())
        CopyTextToClipboard(this, text);
    return text;
}

bool CPackageReportFrame::PreviewSelectedWaybill()
{
    if (!GetView())
        return false;
    const CReportGridCore& grid = GetView()->GetReportCtrl().GetCore();
    const std::vector<CReportRow>& rows = grid.GetRows();
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!grid.IsRowSelected(i))
            continue;
        if (rows[i].IsGroupRow())
            return false;
        // Nothing in the list changes: a preview prints nothing.
        const auto& print = GetPackageListServices().printWaybills;
        if (print)
            print(nullptr, L"id=" + rows[i].record->m_key, true);
        return true;
    }
    return false;
}

CDReportDBViewBase* CPackageReportFrame::NewReportView()
{
    return new CPackageReportView;
}
