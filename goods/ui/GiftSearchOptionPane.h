#pragma once

// CGiftSearchOptionPane: the search form of the gift history window's "查询"
// pane. It picks an express and a gift (from the gift database's
// dictionaries), a consignment state, a time range, receiver provinces (a
// named area set), the sort order and the page; "查询" fills a
// GiftSearchParam from the controls and sends it through the pane. Four
// shortcut links send ready-made searches and show them in the controls.
// Three groups open and close; their states are kept in the profile store
// ("gift_search_customtime", "gift_search_otheroptions",
// "gift_search_operlnk"). The dictionaries and area sets are read once, when
// the form is built (the area sets again after their manager). UI thread only.

#include "goods/GiftSearchParam.h"
#include "search/ui/AreaSetChoice.h"
#include "search/ui/SearchPaneGroups.h"
#include "search/ui/SearchTimeRange.h"

#include <functional>
#include <optional>
#include <wx/scrolwin.h>

class CDTaskPanel;
class CUserDB;
class CWindowMessageEvent;
class wxButton;
class wxChoice;
class wxCollapsiblePane;
class wxSpinButton;
class wxTextCtrl;

struct GiftSearchPaneServices {
    /// The area sets (the system database) and their manager.
    SearchPaneServices areas;
    /// The gift database the dictionaries are read from; null: none.
    CUserDB* gift = nullptr;
};

/// The program's: the system database, the area-set dialog and the gift
/// database (opened when it is not).
GiftSearchPaneServices ProgramGiftSearchPaneServices();
/// What the gift history window gives its form: these when set (tests),
/// the program's when none.
void SetGiftSearchPaneServices(std::optional<GiftSearchPaneServices> services);
GiftSearchPaneServices CurrentGiftSearchPaneServices();

class CGiftSearchOptionPane : public wxScrolledWindow {
public:
    enum ControlId {
        kCustomTimeId = 1039,
        kPageNoId = 1044,
        kPageSpinId = 1045,
        kSearchId = 1046,
        kOtherOptionsId = 1047,
        kTimeBasisId = 1049,
        kOrderId = 1050,
        kPageSizeId = 1052,
        kAreaSetId = 1080,
        kShortcutGroupId = 1217,
        kShortcutPanelId = 1218,
        kExpressId = 1306,
        kGoodsId = 1307,
        kConsignId = 1308,
    };

    CGiftSearchOptionPane(wxWindow* pane, GiftSearchPaneServices services);
    ~CGiftSearchOptionPane() override;

    /// Fills the record from the controls; false when a chosen area set's
    /// provinces could not be read (nothing is sent then).
    bool BuildSearchParam(GiftSearchParam& param) const;
    /// Shows a record in the controls: express, gift, state, sort and time
    /// basis items, the dates of its bounds with the whole days' times, the
    /// page; every province and no preset.
    void ApplySearchParam(const GiftSearchParam& param);
    /// What "查询" does; false when nothing was sent.
    bool OnSearch();
    /// A shortcut link's click: shows its record, then sends it.
    bool OnShortcutLink(int id);
    void LoadAreaSets();
    void SetGroupExpanded(int groupId, bool expanded);

    wxChoice* Combo(ControlId id) const;
    CSearchTimeRange& TimeRange() { return m_range; }
    wxTextCtrl* PageNo() const { return m_pageNo; }
    wxTextCtrl* PageSize() const { return m_pageSize; }
    wxCollapsiblePane* Group(int groupId) const;
    CDTaskPanel* ShortcutPanel() const { return m_shortcutPanel; }
    wxButton* SearchButton() const { return m_search; }
    void SetMessageFunction(std::function<void(const wxString&)> tell) { m_tell = std::move(tell); }

private:
    void BuildControls();
    void InitControls();
    void LoadDictionaries();
    void BuildShortcutLinks();
    void OnShortcutPanelMessage(CWindowMessageEvent& event);
    void StepPage(int step);
    bool Send(GiftSearchParam& param);

    GiftSearchPaneServices m_services;
    std::function<void(const wxString&)> m_tell;
    CSearchTimeRange m_range;
    CSearchPaneGroups m_groups;

    wxChoice* m_express = nullptr;
    wxChoice* m_goods = nullptr;
    wxChoice* m_consign = nullptr;
    wxChoice* m_timeBasis = nullptr;
    wxChoice* m_order = nullptr;
    wxChoice* m_areaSet = nullptr;
    wxTextCtrl* m_pageNo = nullptr;
    wxSpinButton* m_pageSpin = nullptr;
    wxTextCtrl* m_pageSize = nullptr;
    wxButton* m_search = nullptr;
    CDTaskPanel* m_shortcutPanel = nullptr;
};
