#pragma once

// CInputSupplementDialog: enters one supplementary order by hand: the
// receiver, the address from the area lists or parsed from a pasted free
// text, the telephones, a seller memo, the seller nick and an order number.
// OK checks the required fields and calls Apply, where a derived dialog does
// the work (the base's Apply just lets the dialog close). The eleven fields
// are filled by OK and stay readable after the dialog closes; the opener may
// fill the three area fields first to preselect the lists.
//
// Threads: UI thread. The free text is parsed on a worker of the dialog
// (CAddressParseWorker); only the answer for the text still shown fills the
// fields.

#include "shipping/AddressParseWorker.h"
#include "shipping/AreaChildren.h"
#include "ui/InitOnShow.h"
#include "ui/WindowCall.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/dialog.h>

class wxComboBox;
class wxTextCtrl;

class CInputSupplementDialog : public CInitOnShow<wxDialog> {
public:
    static constexpr int kDialogId = 364;
    static constexpr int kDetailTextId = 1232;
    static constexpr int kNameId = 1309;
    static constexpr int kBuyerNickId = 1310;
    static constexpr int kProvinceId = 1312;
    static constexpr int kCityId = 1313;
    static constexpr int kDistrictId = 1311;
    static constexpr int kAddressId = 1314;
    static constexpr int kMobileId = 1315;
    static constexpr int kPhoneId = 1316;
    static constexpr int kOrderNoId = 1319;
    static constexpr int kSellerMemoId = 1317;
    static constexpr int kSellerNickId = 1318;

    /// Shows a message box: the text and the wx icon flag.
    using MessageFn = std::function<void(const std::wstring& text, long icon)>;
    /// The children of an area.
    using AreaListFn = std::function<std::vector<AreaEntry>(int parentId)>;
    /// The clipboard's text; empty when it is empty or busy.
    using ClipboardFn = std::function<std::wstring()>;

    explicit CInputSupplementDialog(wxWindow* parent);
    ~CInputSupplementDialog() override;

    /// Replace the services before the dialog is shown (tests do).
    void SetMessageFunction(MessageFn show) { m_showMessage = std::move(show); }
    void SetAreaListFunction(AreaListFn areas) { m_areas = std::move(areas); }
    void SetClipboardFunction(ClipboardFn clipboard) { m_clipboard = std::move(clipboard); }
    void SetAddressParser(AddressParseFn parse) { m_parse = std::move(parse); }

    std::wstring receiver_name;
    std::wstring buyer_nick;
    std::wstring receiver_state;
    std::wstring receiver_city;
    std::wstring receiver_district;
    std::wstring receiver_address;
    std::wstring receiver_phone;
    std::wstring receiver_mobile;
    std::wstring seller_memo;
    std::wstring seller_nick;
    std::wstring order_no;

    wxTextCtrl* DetailText() const { return m_detail; }
    wxTextCtrl* NameBox() const { return m_name; }
    wxComboBox* ProvinceBox() const { return m_province; }
    wxComboBox* CityBox() const { return m_city; }
    wxComboBox* DistrictBox() const { return m_district; }
    wxTextCtrl* AddressBox() const { return m_address; }
    wxTextCtrl* MobileBox() const { return m_mobile; }
    wxTextCtrl* PhoneBox() const { return m_phone; }
    wxTextCtrl* OrderNoBox() const { return m_orderNo; }
    wxTextCtrl* SellerMemoBox() const { return m_sellerMemo; }
    wxTextCtrl* SellerNickBox() const { return m_sellerNick; }
    wxTextCtrl* BuyerNickBox() const { return m_buyerNick; }
    /// The free-text parses asked for and not yet applied or dropped.
    bool ParsePending() const
    {
        return m_requestedParse != 0 && m_appliedParse != m_requestedParse;
    }

    // Handlers (UI thread).
    void OnConfirm();
    void OnProvinceChanged();
    void OnCityChanged();
    void OnDetailTextChanged();
    /// A new supplementary order number into the order-number box.
    void MakeOrderNo();

protected:
    void OnInitDialog() override;
    /// The order's work once the required fields are present: true closes
    /// the dialog with OK, false keeps it open (having said why).
    virtual bool Apply() { return true; }
    void ShowBox(const std::wstring& text, long icon);

private:
    void BuildControls();
    void FillAreaLevels();
    /// Lists the children in the combo; the id of the entry named `select`
    /// (selected), or 0.
    int ListAreas(wxComboBox* combo, int parentId, const std::wstring& select);
    void ApplyParse(unsigned number, const std::wstring& text, const DaxAddress& address);

    MessageFn m_showMessage;
    AreaListFn m_areas;
    ClipboardFn m_clipboard;
    AddressParseFn m_parse;
    WindowLinkPtr m_link;
    std::unique_ptr<CAddressParseWorker> m_parser;
    unsigned m_requestedParse = 0;
    unsigned m_appliedParse = 0;

    wxTextCtrl* m_detail = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_buyerNick = nullptr;
    wxComboBox* m_province = nullptr;
    wxComboBox* m_city = nullptr;
    wxComboBox* m_district = nullptr;
    wxTextCtrl* m_address = nullptr;
    wxTextCtrl* m_mobile = nullptr;
    wxTextCtrl* m_phone = nullptr;
    wxTextCtrl* m_orderNo = nullptr;
    wxTextCtrl* m_sellerMemo = nullptr;
    wxTextCtrl* m_sellerNick = nullptr;
};
