#pragma once

// CInputUpdateSellerMemoParamDlg (dialog 366 "修改订单备注和旗帜"): the shop,
// typed or pasted order numbers, one memo and one flag for all of them.
// The opener sets the title; the results are read after wxID_OK.

#include "net/ui/DialogMessage.h"
#include "ui/ResizeDialog.h"

#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

class CInputUpdateSellerMemoParamDlg : public CResizeDialog {
public:
    static constexpr int kTemplateId = 366;
    static constexpr int kShopId = 1331;
    static constexpr int kOrderNumbersId = 1234;
    static constexpr int kMemoLabelId = 1333;
    static constexpr int kMemoId = 1317;
    static constexpr int kFlagLabelId = 1334;
    static constexpr int kFlagId = 1335;
    static constexpr int kStartId = 1;

    /// shops: the nicks of the logged-in trade shops, in list order.
    CInputUpdateSellerMemoParamDlg(wxWindow* parent, std::vector<std::wstring> shops);

    /// Shown as the window title when not empty.
    void SetTitleText(const std::wstring& title) { m_titleText = title; }
    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }

    const std::wstring& ShopNick() const { return m_shopNick; }
    const std::wstring& Memo() const { return m_memo; }
    const std::wstring& OrderNumberText() const { return m_orderText; }
    int Flag() const { return m_flag; }

    wxChoice* ShopList() const { return m_shops; }
    wxTextCtrl* OrderNumbersEdit() const { return m_orders; }
    wxTextCtrl* MemoEdit() const { return m_memoEdit; }
    wxChoice* FlagList() const { return m_flags; }
    wxButton* StartButton() const { return m_start; }

protected:
    void OnInitDialog() override;

private:
    void OnStart();

    std::vector<std::wstring> m_shopNicks;
    std::wstring m_titleText;
    DialogMessageFunction m_message;
    std::wstring m_shopNick, m_memo, m_orderText;
    int m_flag = -1;
    wxChoice* m_shops = nullptr;
    wxTextCtrl* m_orders = nullptr;
    wxTextCtrl* m_memoEdit = nullptr;
    wxChoice* m_flags = nullptr;
    wxButton* m_start = nullptr;
};
