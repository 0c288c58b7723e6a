#pragma once

// CBatchPackageReportFrame: the batch list of the package workspace. A
// search record whose view is 1 becomes the list's statement
// (packages/PackageListQueries.h). The bottom pane "批次明细" shows the
// focused batch as a page. The task panel's "打印快递单" prints the
// e-waybills of every live package of the ticked batches and, once the print
// dialog ended with OK, stamps the batches' print time; "打印发货单" does the
// same with their delivery notes and "发货单模板配置" opens the delivery-note
// template manager. The consign, export, delete and mark entries are shown
// disabled until their dialogs come. The context menu copies the waybill
// numbers, trade ids or sub-order ids of the selected batches' packages.
// Made by class in the workspace. UI thread only.

#include "common/SearchParams.h"
#include "trades/ui/ListReportFrame.h"
#include "ui/WorkspaceFrame.h"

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

    /// "打印快递单": false when nothing was ticked or the print did not end with OK.
    bool PrintBatchWaybills();
    /// "打印发货单" with the template chosen (ChooseInvoiceTemplateOrManage);
    /// after OK the batches get the template and the print time.
    bool PrintBatchInvoices();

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

    std::wstring m_detailHtml;
    wxMenu* m_multiMenu = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CBatchPackageReportFrame);
};
