#pragma once

// CBatchPackageReportFrame: the batch list of the package workspace. A
// search record whose view is 1 becomes the list's statement
// (packages/PackageListQueries.h). The bottom pane "批次明细" shows the
// focused batch as a page. The task panel and the multi-function menu
// consign, print the e-waybills or delivery notes of, delete, mark as shipped
// or export every live package of the ticked batches; once a window ended
// with OK the batches are stamped (consign and print times, the delivery-note
// template, deleted when no live package is left) and the list reloads. The
// template link opens the delivery-note template manager. The context menu copies the waybill
// numbers, trade ids or sub-order ids of the selected batches' packages.
// Made by class in the workspace. UI thread only.

#include "common/SearchParams.h"
#include "packages/BatchCommands.h"
#include "trades/ui/ListReportFrame.h"
#include "ui/WorkspaceFrame.h"

#include <functional>
#include <optional>

class CHtmlBrowse;
class wxMenu;

class CBatchPackageReportFrame : public CListReportFrame,
                                 public CSearchListTarget<PackageSearchParam> {
public:
    /// Task-panel items.
    enum Item {
        kConsignItem = 1,
        kPrintWaybillsItem = 2,
        kPrintInvoicesItem = 3,
        kInvoiceTemplatesItem = 4,
        kExportItem = 7,
    };
    /// The multi-function menu's entries.
    static constexpr int kDeleteBatchesCommand = 32940;
    static constexpr int kMarkConsignedCommand = 32941;

    CBatchPackageReportFrame();

    static std::wstring BuildQueryCondition(const PackageSearchParam& search);
    void LoadRows(const PackageSearchParam& search) override;

    /// Shows the batch in the detail pane; an unknown batch shows an empty page.
    void ShowBatchDetail(const std::wstring& key);
    /// The page last put into the detail pane.
    const std::wstring& GetDetailHtml() const { return m_detailHtml; }
    CHtmlBrowse* GetBrowse() const;

    /// "批次面单发货", "打印快递单", "删除批次(回收面单)" and "标记为已发货": false
    /// when nothing was ticked (told) or the window did not end with OK.
    bool ConsignBatches();
    bool PrintBatchWaybills();
    /// "打印发货单" with the template chosen (ChooseInvoiceTemplateOrManage);
    /// after OK the batches get the template and the print time.
    bool PrintBatchInvoices();
    bool DeleteBatches();
    bool MarkBatchesConsigned();
    /// "导出批次包裹信息": the package CSV export of the ticked batches' live
    /// packages.
    void ExportBatchPackages();
    /// Runs a multi-function menu command; false for another.
    bool RunBatchCommand(int command);

    bool RunContextCommand(int command) override;
    /// Copies a packageinfo column over the selected batches' live packages;
    /// the text copied (empty: nothing was).
    std::wstring CopyPackageField(const char* field);

    wxMenu* GetMultiFunctionMenu() const { return m_multiMenu; }

protected:
    void CreateTaskPanelItems(CDTaskPanel& taskPanel) override;
    void CreateListToolBarItems(wxToolBar& toolBar) override;
    bool OnTaskPanelItemClick(CDTaskPanelGroupItem* item) override;
    wxString DetailPaneCaption() const override;
    wxWindow* CreateDetailView(wxWindow* parent) override;
    void ShowDetail(const std::wstring& key) override { ShowBatchDetail(key); }
    std::vector<ListMenuItem> ContextMenuItems() const override;
    int CopyColumnOfCommand(int) const override { return 0; }
    CDReportDBViewBase* NewReportView() override;

private:
    /// The quoted ids of the ticked batches; empty (after telling) when none.
    std::wstring TickedBatchIds(const wchar_t* nothingTicked);
    /// Runs the window on the ticked batches' packages; after its OK writes
    /// the stamp (if any) and sends `refresh`.
    bool RunOnTickedBatches(const wchar_t* nothingTicked,
                            const std::function<bool(const std::wstring& filter)>& runWindow,
                            std::optional<BatchStamp> stamp, int refresh);

    std::wstring m_detailHtml;
    wxMenu* m_multiMenu = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CBatchPackageReportFrame);
};
