#pragma once

// The search forms of the "查询" panes: CPrintExpressSearchOptionPane in the
// waybill-printing workspace and CTradeOrderSearchOptionPane in the trade
// workspace. A form gathers the shops, status, refund, flag, provinces,
// buyer message, time range, order and page; "查询" fills the workspace's
// search record from it (BuildSearchParam) and sends it through the pane.
// Two groups (the custom time range and the other options) open and close,
// and their states are kept in the profile store. UI thread only.

#include "common/AccountSlots.h"
#include "search/SearchOptionForm.h"
#include "search/ui/AreaSetChoice.h"
#include "search/ui/SearchPaneGroups.h"
#include "search/ui/SearchTimeRange.h"

#include <functional>
#include <wx/scrolwin.h>

class CDatePickerCombo;
class CSQLite3DBEx;
class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxCollapsiblePane;
class wxCollapsiblePaneEvent;
class wxRadioButton;
class wxTextCtrl;
class wxTimePickerCtrl;

class CSearchOptionPaneBase : public wxScrolledWindow {
public:
    enum ControlId {
        kShopListId = 1030,
        kStatusId = 1031,
        kFromTimeId = 1032,
        kTodayId = kPresetToday,
        kWeekId = kPresetWeek,
        kMonthId = kPresetMonth,
        kFromDateId = 1036,
        kToDateId = 1037,
        kToTimeId = 1038,
        kCustomTimeId = 1039,
        kPrintStateId = 1042,
        kRefundId = 1043,
        kPageNoId = 1044,
        kSearchId = 1046,
        kOtherOptionsId = 1047,
        kTimeColumnId = 1049,
        kOrderId = 1050,
        kPageSizeId = 1052,
        kFlagId = 1059,
        kAreaSetId = 1080,
        kBuyerMessageId = 1081,
        kByTradeId = 1250,
        kByGoodsId = 1251,
        kShowHiddenId = 1273,
    };

    ~CSearchOptionPaneBase() override;

    /// Tells that a search cannot be made (a message box by default).
    void SetMessageFunction(std::function<void(const wxString&)> tell) { m_tell = std::move(tell); }

    /// The form as its controls hold it.
    SearchOptionForm ReadForm() const;
    /// What "查询" does; false when nothing was sent.
    bool OnSearch();
    void LoadShopList();
    void LoadAreaSets();
    void RunPreset(int preset);
    void SetCustomTimeExpanded(bool expanded);
    void SetOtherOptionsExpanded(bool expanded);

    wxCheckListBox* ShopList() const { return m_shops; }
    wxChoice* Combo(ControlId id) const;
    wxRadioButton* Preset(int preset) const { return m_range.Preset(preset); }
    CDatePickerCombo* FromDate() const { return m_range.FromDate(); }
    CDatePickerCombo* ToDate() const { return m_range.ToDate(); }
    wxTimePickerCtrl* FromTime() const { return m_range.FromTime(); }
    wxTimePickerCtrl* ToTime() const { return m_range.ToTime(); }
    wxTextCtrl* PageNo() const { return m_pageNo; }
    wxTextCtrl* PageSize() const { return m_pageSize; }
    wxCollapsiblePane* CustomTime() const { return m_groups.Find(kCustomTimeId); }
    wxCollapsiblePane* OtherOptions() const { return m_groups.Find(kOtherOptionsId); }
    wxButton* SearchButton() const { return m_search; }

protected:
    /// profileKey: the prefix of the two profile entries ("trade" or "tradeorder").
    CSearchOptionPaneBase(wxWindow* parent, wxString profileKey, bool tradePane,
                          const SearchPaneServices& services);
    /// Builds the controls, reads the profile and selects the defaults.
    void Build();
    virtual bool Send(const SearchOptionForm& form) = 0;
    /// Fills the record from the form and sends it through the pane; false
    /// when nothing was sent.
    template <class Param> bool SendRecord(const SearchOptionForm& form);

    wxRadioButton* m_byTrade = nullptr;
    wxRadioButton* m_byGoods = nullptr;
    wxCheckBox* m_showHidden = nullptr;

private:
    void BuildControls();
    void InitControls();

    wxString m_profileKey;
    bool m_tradePane;
    SearchPaneServices m_areaServices;
    std::function<void(const wxString&)> m_tell;
    CSearchTimeRange m_range;
    CSearchPaneGroups m_groups;
    SlotBase<int>* m_slot = nullptr;
    void OnAccountsChanged(int);

    wxCheckListBox* m_shops = nullptr;
    wxChoice* m_status = nullptr;
    wxChoice* m_printState = nullptr;
    wxChoice* m_refund = nullptr;
    wxChoice* m_flag = nullptr;
    wxChoice* m_timeColumn = nullptr;
    wxChoice* m_order = nullptr;
    wxChoice* m_areaSet = nullptr;
    wxChoice* m_buyerMessage = nullptr;
    wxTextCtrl* m_pageNo = nullptr;
    wxTextCtrl* m_pageSize = nullptr;
    wxButton* m_search = nullptr;
};

/// Form 323 of the waybill-printing workspace.
class CPrintExpressSearchOptionPane : public CSearchOptionPaneBase {
public:
    CPrintExpressSearchOptionPane(wxWindow* pane, const SearchPaneServices& services);

private:
    bool Send(const SearchOptionForm& form) override;
};

/// Form 9 of the trade workspace.
class CTradeOrderSearchOptionPane : public CSearchOptionPaneBase {
public:
    CTradeOrderSearchOptionPane(wxWindow* pane, const SearchPaneServices& services);

private:
    bool Send(const SearchOptionForm& form) override;
};
