#pragma once

// The shortcut bar of the gift history window and its two panes:
// CGiftSearchShortcutPane ("查询") hosts the search form;
// CGiftPreciseSearchShortcutPane ("对账查询") looks up pasted lists of
// waybill numbers or order numbers, one a line, in two groups that open and
// close. Both send their GiftSearchParam through the bar to the window
// (the bar's target). UI thread only.

#include "ui/DShortcutBar.h"
#include "ui/SearchShortcutPane.h"

#include <functional>
#include <wx/string.h>

class wxButton;
class wxCollapsiblePane;
class wxTextCtrl;

class CGiftShortcutBar : public CDShortcutBar {
public:
    explicit CGiftShortcutBar(wxWindow* parent, wxWindowID id = wxID_ANY);
};

class CGiftSearchShortcutPane : public CSearchShortcutPane {};

class CGiftPreciseSearchShortcutPane : public CDShortcutBarPane {
public:
    enum ControlId {
        kWaybillGroupId = 1,
        kOrderGroupId = 2,
        kWaybillEditId = 1290,
        kWaybillSearchId = 1291,
        kOrderEditId = 1292,
        kOrderSearchId = 1293,
    };
    /// Shows a warning box (tests record it).
    using MessageFunction = std::function<void(const wxString& text)>;

    bool Create(CDShortcutBar* bar);

    /// What the group's "查询" does (kWaybillSearchId or kOrderSearchId):
    /// warns and returns false when the edit box holds no number, else
    /// sends the lookup; false too when nothing was sent.
    bool OnLookup(int buttonId);

    wxTextCtrl* Edit(int editId) const;
    wxButton* SearchButton(int buttonId) const;
    wxCollapsiblePane* Group(int groupId) const;
    void SetMessageFunction(MessageFunction tell) { m_tell = std::move(tell); }

protected:
    void OnNotify(wxTreeEvent&) override {}

private:
    wxCollapsiblePane* AddGroup(int groupId, const wxString& caption, const wxString& tooltip,
                                int editId, int buttonId);

    MessageFunction m_tell;
    wxCollapsiblePane* m_waybillGroup = nullptr;
    wxCollapsiblePane* m_orderGroup = nullptr;
};
