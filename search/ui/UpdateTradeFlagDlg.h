#pragma once

// CUpdateTradeFlagDlg (dialog 347 "修改订单旗帜"): one seller flag, chosen by
// radio buttons 1370 ("灰旗", flag 0) to 1380 ("桃红", flag 10). Flag() is
// -1 until the user confirms a choice.

#include "net/ui/DialogMessage.h"
#include "ui/InitOnShow.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>

class CUpdateTradeFlagDlg : public CInitOnShow<wxDialog> {
public:
    static constexpr int kTemplateId = 347;
    static constexpr int kFirstRadioId = 1370;
    static constexpr int kLastRadioId = 1380;

    explicit CUpdateTradeFlagDlg(wxWindow* parent);

    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }
    int Flag() const { return m_flag; }
    wxRadioButton* Radio(int flag) const { return m_radios[flag]; }
    wxButton* OkButton() const { return m_ok; }

protected:
    void OnInitDialog() override;

private:
    void OnOk();

    DialogMessageFunction m_message;
    wxRadioButton* m_radios[kLastRadioId - kFirstRadioId + 1] = {};
    wxButton* m_ok = nullptr;
    int m_flag = -1;
};
