#pragma once

// The gift panel's three small dialogs.
// - CGiftBindTokenDlg binds the program to the seller's gift-site account
//   with the authorisation string copied from the site; the binding runs
//   under a progress window, and only a bound string is stored.
// - CGiftBindSenderInfoDlg takes the sender's name and phone.
// - CGiftSelectExpressDlg shows the site's express and gift-goods price
//   list (loaded under a progress window) grouped by express; ticking a line
//   chooses it.
// Each ends with wxID_OK only when it has a result; the caller stores the
// sender and the express. Refusals are shown in warning boxes and leave the
// dialog open. UI thread only.

#include "db/GiftRecords.h"
#include "goods/GiftBinding.h"
#include "goods/GiftExpressChoice.h"
#include "net/ui/DialogMessage.h"
#include "ui/DTaskPanelDlgBase.h"
#include "ui/InitOnShow.h"
#include "ui/ResizeDialog.h"

#include <wx/dialog.h>
#include <wx/stattext.h>

class CDReportCtrl;
class CDTaskPanel;
class CTaskPanelButtonItem;
class CTaskPanelEditItem;
class CWindowMessageEvent;
class wxCommandEvent;

/// The process-wide gift client and gift database ("tbgift", opened on demand).
GiftDialogServices DefaultGiftDialogServices();

class CGiftBindTokenDlg : public CInitOnShow<wxDialog> {
public:
    static constexpr int kDialogId = 335;
    static constexpr int kTaskPanelId = 1221;
    static constexpr int kAuthEditId = 1300;
    static constexpr int kBindButtonId = 1299;
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 180;

    explicit CGiftBindTokenDlg(wxWindow* parent);

    /// Set before the dialog is shown.
    void SetServices(GiftDialogServices services) { m_services = std::move(services); }
    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }

    /// What a click on "绑定授权" does.
    void OnBind();

    CDTaskPanel* TaskPanel() const { return m_panel; }
    CTaskPanelEditItem* AuthEdit() const { return m_edit; }
    CTaskPanelButtonItem* BindButton() const { return m_button; }

protected:
    void OnInitDialog() override;

private:
    void OnPanelMessage(CWindowMessageEvent& event);
    void Warn(const wchar_t* text);

    GiftDialogServices m_services;
    DialogMessageFunction m_message;
    CDTaskPanel* m_panel;
    CTaskPanelEditItem* m_edit = nullptr;
    CTaskPanelButtonItem* m_button = nullptr;
};

class CGiftBindSenderInfoDlg : public CDTaskPanelDlgBase {
public:
    static constexpr int kDialogId = 335;
    static constexpr int kNameEditId = 1303;
    static constexpr int kPhoneEditId = 1304;
    static constexpr int kBindButtonId = 1305;
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 260;

    CGiftBindSenderInfoDlg(wxWindow* parent, const SenderInfo& current);

    /// The sender as it came in; after wxID_OK with the name and phone typed.
    const SenderInfo& Sender() const { return m_sender; }
    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }

    /// What a click on "绑定发件人" does.
    void OnBind();

    CTaskPanelEditItem* NameEdit() const { return m_name; }
    CTaskPanelEditItem* PhoneEdit() const { return m_phone; }
    CTaskPanelButtonItem* BindButton() const { return m_button; }

protected:
    void OnInitDialog() override;

private:
    void OnPanelMessage(CWindowMessageEvent& event);

    SenderInfo m_sender;
    DialogMessageFunction m_message;
    CTaskPanelEditItem* m_name = nullptr;
    CTaskPanelEditItem* m_phone = nullptr;
    CTaskPanelButtonItem* m_button = nullptr;
};

class CGiftSelectExpressDlg : public CResizeDialog {
public:
    static constexpr int kDialogId = 335;
    static constexpr int kCaptionId = 1221;
    static constexpr int kGridId = 1302;
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 680;
    static constexpr const wchar_t* kDefaultTitle = L"选择默认的发货物流和物品";

    CGiftSelectExpressDlg(wxWindow* parent, const GiftExpressInfo& current);

    /// The default as it came in; after wxID_OK the line chosen, prices included.
    const GiftExpressInfo& Express() const { return m_express; }
    /// Set before the dialog is shown; empty keeps the default title.
    void SetDialogTitle(std::wstring title) { m_title = std::move(title); }
    void SetServices(GiftDialogServices services) { m_services = std::move(services); }

    /// Loads the price list under a progress window, fills the grid and,
    /// when the site listed anything, stores the dictionaries. Runs once the
    /// dialog is shown.
    void LoadPriceList();
    /// Chooses the line of the record with this key and ends the dialog.
    void ChooseLine(const std::wstring& key);
    /// True once the price list was loaded (or failed).
    bool IsLoaded() const { return m_loaded; }

    wxStaticText* Caption() const { return m_caption; }
    CDReportCtrl* Grid() const { return m_grid; }

protected:
    void OnInitDialog() override;

private:
    void ShowChoice(const GiftExpressChoice& choice);
    void OnLineChecked(wxCommandEvent& event);

    std::wstring m_title;
    GiftExpressInfo m_express;
    GiftDialogServices m_services;
    wxStaticText* m_caption = nullptr;
    CDReportCtrl* m_grid = nullptr;
    bool m_loaded = false;
};
