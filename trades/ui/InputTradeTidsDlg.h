#pragma once

// CInputTradeTidsDlg (dialog 348 "下载订单详情"): a shop and the ids of the
// trades to download, one per line or separated by commas. The opener sets
// the title; the texts are read after wxID_OK.

#include "net/ui/DialogMessage.h"
#include "ui/ResizeDialog.h"

#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

class CInputTradeTidsDlg : public CResizeDialog {
public:
    static constexpr int kTemplateId = 348;
    static constexpr int kShopId = 1240;
    static constexpr int kTidsId = 1237;

    /// shops: the nicks of the logged-in trade shops, in list order (the
    /// last one is chosen).
    CInputTradeTidsDlg(wxWindow* parent, std::vector<std::wstring> shops);

    /// Shown as the window title when not empty.
    void SetTitleText(const std::wstring& title) { m_titleText = title; }
    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }

    const std::wstring& ShopNick() const { return m_shopNick; }
    const std::wstring& TidText() const { return m_tidText; }

    wxChoice* ShopList() const { return m_shops; }
    wxTextCtrl* TidsEdit() const { return m_tids; }
    wxButton* OkButton() const { return m_ok; }

protected:
    void OnInitDialog() override;

private:
    void OnOk();

    std::vector<std::wstring> m_shopNicks;
    std::wstring m_titleText;
    DialogMessageFunction m_message;
    std::wstring m_shopNick, m_tidText;
    wxChoice* m_shops = nullptr;
    wxTextCtrl* m_tids = nullptr;
    wxButton* m_ok = nullptr;
};
