#pragma once

// CUpdateTradeMemoDlg (dialog 346 "修改订单备注"): a memo text that replaces
// (mode 0, radio 1329) or is appended to (mode 1, radio 1330) the present
// memo. The opener sets the title, the start text and, for ticked rows, a
// line that names how many will change, and reads the text and the mode
// after wxID_OK.

#include "net/ui/DialogMessage.h"
#include "ui/ResizeDialog.h"

#include <string>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class CUpdateTradeMemoDlg : public CResizeDialog {
public:
    static constexpr int kTemplateId = 346;
    static constexpr int kReplaceId = 1329;
    static constexpr int kAppendId = 1330;
    static constexpr int kMemoId = 1236;

    explicit CUpdateTradeMemoDlg(wxWindow* parent);

    void SetTitleText(const std::wstring& title) { m_titleText = title; }
    void SetMemo(const std::wstring& text) { m_memo = text; }
    /// A line above the choice; none when empty.
    void SetScopeText(const std::wstring& text) { m_scopeText = text; }
    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }

    const std::wstring& Memo() const { return m_memo; }
    /// 0 replace, 1 append.
    int Mode() const { return m_mode; }

    wxStaticText* ScopeLabel() const { return m_scope; }
    wxRadioButton* ReplaceRadio() const { return m_replace; }
    wxRadioButton* AppendRadio() const { return m_append; }
    wxTextCtrl* MemoEdit() const { return m_edit; }
    wxButton* OkButton() const { return m_ok; }

protected:
    void OnInitDialog() override;

private:
    void OnOk();

    std::wstring m_titleText;
    std::wstring m_memo;
    std::wstring m_scopeText;
    int m_mode = 0;
    DialogMessageFunction m_message;
    wxStaticText* m_scope = nullptr;
    wxRadioButton* m_replace = nullptr;
    wxRadioButton* m_append = nullptr;
    wxTextCtrl* m_edit = nullptr;
    wxButton* m_ok = nullptr;
};
