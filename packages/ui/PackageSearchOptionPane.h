#pragma once

// CPackageSearchOptionPane: the search form of the package workspace's
// "查询" pane. It lists packages or batches by express company, shipping
// and print states, receiver area set (packages only) and a time range,
// sorted and paged; "查询" fills a PackageSearchParam from the controls and
// sends it through the pane. Below, up to ten quick operations (command
// type 200) send fixed records without changing the controls; "快捷菜单管理"
// edits which are shown. Three groups open and close; their states are kept
// in the profile store. UI thread only.

#include "search/ui/SearchOptionPane.h"
#include "search/ui/SearchPaneGroups.h"
#include "search/ui/SearchTimeRange.h"

#include <functional>
#include <string>
#include <vector>
#include <wx/scrolwin.h>

class CDTaskPanel;
class CTaskPanelButtonItem;
class CWindowMessageEvent;

struct PackageSearchPaneServices {
    SearchPaneServices areas;
    /// The express companies of the e-waybill templates, in template order.
    std::function<std::vector<std::wstring>()> expressNames;
};

class CPackageSearchOptionPane : public wxScrolledWindow {
public:
    enum ControlId {
        kFromTimeId = 1032,
        kCustomTimeId = 1039,
        kFromDateId = 1036,
        kToDateId = 1037,
        kToTimeId = 1038,
        kInvoicePrintId = 1043,
        kPageNoId = 1044,
        kSearchId = 1046,
        kOtherOptionsId = 1047,
        kTimeColumnId = 1049,
        kOrderId = 1050,
        kPageSizeId = 1052,
        kAreaSetId = 1080,
        kShowPackagesId = 1210,
        kShowBatchesId = 1211,
        kQuickGroupId = 1217,
        kQuickPanelId = 1218,
        kQuickManageId = 1219,
        kWaybillPrintId = 1249,
        kExpressId = 1381,
        kConsignId = 1390,
    };
    static constexpr int kQuickSearchCmdType = 200;

    CPackageSearchOptionPane(wxWindow* pane, PackageSearchPaneServices services);
    ~CPackageSearchOptionPane() override;

    /// Fills the record from the controls; false when a chosen area set's
    /// provinces could not be read (nothing is sent then).
    bool BuildSearchParam(PackageSearchParam& param) const;
    /// What "查询" does; false when nothing was sent.
    bool OnSearch();
    /// A quick operation's click: its fixed record; false when nothing was sent.
    bool OnQuickOperation(int id);
    void RunPreset(int preset);
    void LoadQuickOperations();
    void LoadAreaSets();
    void SetGroupExpanded(int groupId, bool expanded);

    wxChoice* Combo(ControlId id) const;
    wxRadioButton* ShowPackages() const { return m_showPackages; }
    wxRadioButton* ShowBatches() const { return m_showBatches; }
    wxRadioButton* Preset(int preset) const { return m_range.Preset(preset); }
    CDatePickerCombo* FromDate() const { return m_range.FromDate(); }
    CDatePickerCombo* ToDate() const { return m_range.ToDate(); }
    wxTimePickerCtrl* FromTime() const { return m_range.FromTime(); }
    wxTimePickerCtrl* ToTime() const { return m_range.ToTime(); }
    wxTextCtrl* PageNo() const { return m_pageNo; }
    wxTextCtrl* PageSize() const { return m_pageSize; }
    wxCollapsiblePane* Group(int groupId) const { return m_groups.Find(groupId); }
    CDTaskPanel* QuickPanel() const { return m_quickPanel; }
    wxButton* SearchButton() const { return m_search; }
    void SetMessageFunction(std::function<void(const wxString&)> tell) { m_tell = std::move(tell); }

private:
    void BuildControls();
    void InitControls();
    void LoadExpressNames();
    void OnViewChanged();
    void OnQuickPanelMessage(CWindowMessageEvent& event);
    void ManageQuickOperations();
    bool Send(PackageSearchParam& param);

    PackageSearchPaneServices m_services;
    std::function<void(const wxString&)> m_tell;
    CSearchTimeRange m_range;
    CSearchPaneGroups m_groups;

    wxRadioButton* m_showPackages = nullptr;
    wxRadioButton* m_showBatches = nullptr;
    wxChoice* m_express = nullptr;
    wxChoice* m_consign = nullptr;
    wxChoice* m_waybillPrint = nullptr;
    wxChoice* m_invoicePrint = nullptr;
    wxChoice* m_timeColumn = nullptr;
    wxChoice* m_order = nullptr;
    wxChoice* m_areaSet = nullptr;
    wxTextCtrl* m_pageNo = nullptr;
    wxTextCtrl* m_pageSize = nullptr;
    wxButton* m_search = nullptr;
    CDTaskPanel* m_quickPanel = nullptr;
};
