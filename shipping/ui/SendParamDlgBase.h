#pragma once

// CSendParamDlgBase: the parameter dialogs of the consignments without a
// waybill file: a task panel with one group of labelled edit boxes, a
// separator and "开始" (item 1299), 480 wide or wider, of one fixed height.
// Subclasses build the group in BuildGroup and check the boxes in OnStart.
// UI thread only.

#include "net/ui/DialogMessage.h"
#include "ui/DTaskPanelDlgBase.h"

#include <string>
#include <wx/textctrl.h>

class CTaskPanelButtonItem;

class CSendParamDlgBase : public CDTaskPanelDlgBase {
public:
    static constexpr int kStartId = 1299;
    static constexpr int kWidth = 480;

    /// Message boxes go through this (tests answer them).
    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }
    CTaskPanelButtonItem* StartButton() const { return m_start; }
    /// What a click on "开始" does: check, store, EndModal(wxID_OK).
    virtual void OnStart() = 0;

protected:
    /// createdHeight: the first height; fixedHeight: the only height allowed.
    CSendParamDlgBase(wxWindow* parent, const wxString& title, const wxString& groupCaption,
                      int createdHeight, int fixedHeight);
    void OnInitDialog() override;
    /// Adds the items above the separator.
    virtual void BuildGroup(CDTaskPanelGroup& group) = 0;

    void AddLabel(CDTaskPanelGroup& group, const wxString& text);
    wxTextCtrl* AddEdit(CDTaskPanelGroup& group, int id, const wxString& value = wxString());
    /// A warning box (the text only, no icon when plain).
    void Warn(const wxString& text, long icon = wxICON_WARNING);
    static std::wstring Trimmed(const wxTextCtrl* box);

private:
    void OnPanelMessage(CWindowMessageEvent& event);

    wxString m_groupCaption;
    int m_createdHeight;
    int m_fixedHeight;
    DialogMessageFunction m_message;
    CTaskPanelButtonItem* m_start = nullptr;
};
