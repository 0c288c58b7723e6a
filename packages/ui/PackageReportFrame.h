#pragma once

// CPackageReportFrame: the package list of the package workspace. A search
// record whose view is not 1 becomes the list's statement
// (packages/PackageListQueries.h). The grid's context menu previews the
// e-waybill of the first selected package and copies the waybill numbers,
// trade ids or sub-order ids of the selected packages. The bottom pane
// "包裹信息" holds the package detail view of the focused row. The task
// panel and the multi-function menu consign, print or preview the
// e-waybills of, remove, mark as shipped, export or summarise the ticked
// packages, print their delivery notes and edit their local memo; the
// template link opens the delivery-note template manager. Made by class in
// the workspace. UI thread only.

#include "common/SearchParams.h"
#include "db/PackageInfo.h"
#include "packages/ui/PackageListServices.h"
#include "trades/ui/ListReportFrame.h"
#include "ui/WorkspaceFrame.h"

/// The package and batch lists' own context-menu commands.
namespace PackageMenuCommand {
inline constexpr int PreviewWaybill = 32906;
inline constexpr int CopyWaybillCodes = 32907;
} // namespace PackageMenuCommand

/// The package list's multi-function menu.
namespace PackageListCommand {
inline constexpr int RemovePackages = 32900;
inline constexpr int MarkConsigned = 32901;
inline constexpr int EditMemo = 32902;
inline constexpr int ExportPackages = 32903;          ///< no menu entry
inline constexpr int ConsignWithExtraWaybill = 32904; ///< no menu entry
inline constexpr int ExpressSummary = 32905;
inline constexpr int PreviewWaybills = 32906;
inline constexpr int UncancelledWaybills = 32910;
} // namespace PackageListCommand

class CPackageInfoView;
class wxMenu;

class CPackageReportFrame : public CListReportFrame, public CSearchListTarget<PackageSearchParam> {
public:
    /// Task-panel items.
    enum Item {
        kConsignItem = 1,
        kPrintWaybillsItem = 2,
        kPrintInvoicesItem = 3,
        kPrintPelkInvoicesItem = 4,
        kInvoiceTemplatesItem = 5,
        kExportItem = 9,
        kManualSupplementItem = 13,
        kCsvSupplementItem = 14,
    };
    /// The package workspace's commands items 13 and 14 send.
    static constexpr int kManualSupplementCommand = 32875;
    static constexpr int kCsvSupplementCommand = 32895;

    CPackageReportFrame();

    /// The setting pelkplug: 1 offers the partner's delivery notes
    /// ("转换单操作") instead of the program's and the supplementary orders.
    /// Read when a frame builds its task panel.
    static void SetPelkPlug(bool on);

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
    CPackageInfoView* GetPackageInfoView() const;

    /// "打印快递单" (resp. "电子面单预览") of the ticked packages; false when
    /// nothing was ticked (told) or the dialog did not end with OK. A print
    /// that ended with OK reloads the list.
    bool PrintWaybills();
    bool PreviewWaybills();
    /// "打印发货单" (resp. "打印转换单") of the ticked packages with the template
    /// chosen (ChooseInvoiceTemplateOrManage); false when nothing was ticked
    /// (told), no template was chosen or the print did not end with OK. A
    /// print that ended with OK reloads the list.
    bool PrintDeliveryNotes();
    bool PrintPelkDeliveryNotes();
    /// "包裹发货", the consignment with an extra waybill (32904), "删除包裹(回收面单)"
    /// and "标记为已发货" of the ticked packages: false when nothing was ticked
    /// (told) or the window did not end with OK; after OK the list reloads.
    bool ConsignPackages();
    bool ConsignWithExtraWaybill();
    bool RemovePackages();
    bool MarkPackagesConsigned();
    /// "修改包裹备注": the memo dialog, then the ticked rows' memos, written
    /// while the list stays live; tells how many writes failed. Says so and
    /// does nothing while the last edit is still being written.
    void EditPackageMemo();
    /// "导出包裹信息": the package CSV export of the ticked packages.
    void ExportPackages();
    /// "快递汇总": the express summary window of the ticked packages.
    void ShowExpressSummary();
    /// Items 13 and 14: the command goes to the main window, which runs it
    /// in the package workspace; nothing without a main window.
    void SendToPackageWorkspace(int command);
    /// Runs a command of the task panel's items or of the menu; false for
    /// one that is not built here.
    bool RunPackageCommand(int command);
    wxMenu* GetMultiFunctionMenu() const { return m_multiMenu; }

protected:
    void CreateTaskPanelItems(CDTaskPanel& taskPanel) override;
    void CreateListToolBarItems(wxToolBar& toolBar) override;
    bool OnTaskPanelItemClick(CDTaskPanelGroupItem* item) override;
    /// Tries the kept numbers' cancellation again, then tells what is left.
    void ShowUncancelledWaybills();
    wxString DetailPaneCaption() const override;
    wxWindow* CreateDetailView(wxWindow* parent) override;
    void ShowDetail(const std::wstring& key) override;
    std::vector<ListMenuItem> ContextMenuItems() const override;
    int CopyColumnOfCommand(int) const override { return 0; }
    CDReportDBViewBase* NewReportView() override;

private:
    /// The ticked packages' keys; none (after telling) when nothing is ticked.
    std::vector<std::wstring> TickedKeys(const wchar_t* nothingTicked);
    /// The filter of the ticked packages; empty (after telling) when none.
    std::wstring TickedPackageFilter(const wchar_t* nothingTicked);
    bool RunWaybillPrint(const wchar_t* nothingTicked, bool preview);
    bool RunInvoicePrint(const wchar_t* nothingTicked, bool partner);
    /// The task's window on the ticked packages, then `refresh` after its OK.
    bool RunPackageTask(const wchar_t* nothingTicked, PackageTask task, wxWindow* parent,
                        int refresh);

    wxMenu* m_multiMenu = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CPackageReportFrame);
};
