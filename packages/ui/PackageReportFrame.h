#pragma once

// CPackageReportFrame: the package list of the package workspace. A search
// record whose view is not 1 becomes the list's statement
// (packages/PackageListQueries.h). The grid's context menu previews the
// e-waybill of the first selected package and copies the waybill numbers,
// trade ids or sub-order ids of the selected packages. The bottom pane
// "包裹信息" comes with the package detail view. Made by class in the
// workspace. UI thread only.

#include "common/SearchParams.h"
#include "db/PackageInfo.h"
#include "trades/ui/ListReportFrame.h"
#include "ui/WorkspaceFrame.h"

/// The package and batch lists' own context-menu commands.
namespace PackageMenuCommand {
inline constexpr int PreviewWaybill = 32906;
inline constexpr int CopyWaybillCodes = 32907;
} // namespace PackageMenuCommand

class CPackageReportFrame : public CListReportFrame, public CSearchListTarget<PackageSearchParam> {
public:
    /// The tail of the statement after "where a.dbflag=0".
    static std::wstring BuildQueryCondition(const PackageSearchParam& search);
    /// Starts loading the packages of the search; the list fills asynchronously.
    void LoadRows(const PackageSearchParam& search) override;

    bool RunContextCommand(int command) override;
    /// Copies one field of the selected packages; the text copied (empty:
    /// nothing was, the clipboard is left as it was).
    std::wstring CopySelectedField(std::wstring CPackageInfo::*field);
    /// The e-waybill preview of the first selected row when it is a package;
    /// false when there is none.
    bool PreviewSelectedWaybill();

protected:
    wxString DetailPaneCaption() const override;
    wxWindow* CreateDetailView(wxWindow*) override { return nullptr; }
    void ShowDetail(const std::wstring&) override {}
    std::vector<ListMenuItem> ContextMenuItems() const override;
    int CopyColumnOfCommand(int) const override { return 0; }
    CDReportDBViewBase* NewReportView() override;

    wxDECLARE_DYNAMIC_CLASS(CPackageReportFrame);
};
