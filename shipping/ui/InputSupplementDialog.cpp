/*
 * Collects one order in a form whose address can be picked level by level, typed, or filled from a
 * parsed free text. Showing the dialog starts the parse worker, fills the area lists and takes the
 * clipboard's text as the first text to parse. Each change of the free text asks for a new parse,
 * and m_requestedParse decides which answer may still fill the boxes. OK copies the boxes into the
 * public fields, checks them and leaves the last word to Apply.
 */
#include "shipping/ui/InputSupplementDialog.h"

#include "common/StringHelpers.h"
#include "db/DatabaseGlobals.h"
#include "db/SystemDB.h"
#include "shipping/SupplementOrderNumbers.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

std::wstring ValueOf(const wxTextCtrl* box)
{
    return box->GetValue().ToStdWstring();
}

std::wstring Trimmed(const std::wstring& text)
{
    return std::wstring(TrimWhiteSpace(text));
}

/// The selected entry's text, else what the box holds.
std::wstring AreaText(const wxComboBox* box)
{
    // A selected entry wins over the edit text, which counts only when nothing in the list is
    // selected.
    const int selection = box->GetSelection();
    if (selection != wxNOT_FOUND)
        return box->GetString(unsigned(selection)).ToStdWstring();
    return box->GetValue().ToStdWstring();
}

// ListAreas stores the id itself in the client data pointer, so there is nothing to free. The
// index must be a valid entry.
int AreaIdAt(const wxComboBox* box, int index)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(box->GetClientData(unsigned(index))));
}

std::wstring ClipboardText()
{
    // Opening fails while another program holds the clipboard; that gives the same empty result as
    // a clipboard without text.
    if (!wxTheClipboard->Open())
        return {};
    std::wstring text;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText().ToStdWstring();
    }
    // Every path after a successful Open must get here, or the clipboard stays locked for other
    // programs.
    wxTheClipboard->Close();
    return text;
}

} // namespace

CInputSupplementDialog::CInputSupplementDialog(wxWindow* parent)
    : CInitOnShow<wxDialog>(parent, kDialogId, L"补单录入", wxDefaultPosition, wxDefaultSize,
                            wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_areas([](int parentId) { return LoadAreaChildren(g_SystemDB, parentId); }),
      m_clipboard(ClipboardText), m_parse(VendorAddressParser()), m_link(CWindowLink::Create(this))
{
    // These are only the default services; the setters can replace them before OnInitDialog first
    // uses the lists, the clipboard and the parser.
    m_showMessage = [this](const std::wstring& text, long icon) {
        wxMessageBox(text, GetTitle(), wxOK | icon, this);
    };
    BuildControls();
}

CInputSupplementDialog::~CInputSupplementDialog() = default;

void CInputSupplementDialog::BuildControls()
{
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 6));
    grid->AddGrowableCol(1, 1);
    auto label = [&](const wchar_t* text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0,
                  wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    };
    auto edit = [this](int id, long style = 0, wxSize size = wxDefaultSize) {
        return new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, size, style);
    };
    // The combos stay editable, so an area missing from the list can be typed. Sorting moves
    // entries away from their load order, which is why the ids travel as client data and not as
    // positions.
    auto combo = [this](int id) {
        return new wxComboBox(this, id, wxEmptyString, wxDefaultPosition, wxSize(120, -1), 0,
                              nullptr, wxCB_DROPDOWN | wxCB_SORT);
    };

    content->Add(new wxStaticText(this, wxID_ANY, L"收件详情:(录入信息时可直接输入)"), 0,
                 wxLEFT | wxRIGHT | wxTOP, 8);
    m_detail = edit(kDetailTextId, wxTE_MULTILINE, wxSize(460, 70));
    content->Add(m_detail, 0, wxEXPAND | wxALL, 8);

    m_name = edit(kNameId);
    m_buyerNick = edit(kBuyerNickId);
    m_province = combo(kProvinceId);
    m_city = combo(kCityId);
    m_district = combo(kDistrictId);
    m_address = edit(kAddressId, wxTE_MULTILINE, wxSize(-1, 50));
    m_mobile = edit(kMobileId);
    m_phone = edit(kPhoneId);
    m_orderNo = edit(kOrderNoId);
    m_sellerMemo = edit(kSellerMemoId);
    m_sellerNick = edit(kSellerNickId);

    label(L"*收件人:");
    grid->Add(m_name, 1, wxEXPAND);
    label(L"昵称:");
    grid->Add(m_buyerNick, 1, wxEXPAND);
    label(L"*收件地址:");
    auto* areas = new wxBoxSizer(wxHORIZONTAL);
    areas->Add(m_province, 1, wxRIGHT, 4);
    areas->Add(m_city, 1, wxRIGHT, 4);
    areas->Add(m_district, 1);
    grid->Add(areas, 1, wxEXPAND);
    label(L"*详细地址:");
    grid->Add(m_address, 1, wxEXPAND);
    label(L"*手机:");
    grid->Add(m_mobile, 1, wxEXPAND);
    label(L"电话:");
    grid->Add(m_phone, 1, wxEXPAND);
    label(L"订单号:");
    grid->Add(m_orderNo, 1, wxEXPAND);
    label(L"卖家备注:");
    grid->Add(m_sellerMemo, 1, wxEXPAND);
    label(L"卖家昵称:");
    grid->Add(m_sellerNick, 1, wxEXPAND);
    content->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, L"确定"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, L"取消"));
    content->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(content);

    // The handler does not skip the event, so wxDialog's own OK handling does not run and
    // OnConfirm alone decides whether to close. Cancel keeps the default behaviour.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnConfirm(); }, wxID_OK);
    m_province->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnProvinceChanged(); });
    m_city->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnCityChanged(); });
    m_detail->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnDetailTextChanged(); });
}

void CInputSupplementDialog::OnInitDialog()
{
    CentreOnScreen();
    // The callback captures the link and not this, and it touches the dialog only inside the
    // posted call. Number, text and address are copied into that call because the references end
    // with the callback.
    WindowLinkPtr link = m_link;
    m_parser = std::make_unique<CAddressParseWorker>(
        m_parse, [link](unsigned number, const std::wstring& text, int, const DaxAddress& address) {
            PostToWindow(link, [number, text, address](wxWindow& window) {
                static_cast<CInputSupplementDialog&>(window).ApplyParse(number, text, address);
            });
        });
    FillAreaLevels();
    const std::wstring pasted = m_clipboard ? m_clipboard() : std::wstring();
    if (!pasted.empty()) {
        // ChangeValue sends no text event, so the explicit call below makes the one parse request;
        // SetValue would cause a second.
        m_detail->ChangeValue(pasted);
        OnDetailTextChanged();
    } else {
        // With pasted text the order number comes from ApplyParse once the answer arrives; without
        // it one is made right away.
        MakeOrderNo();
    }
}

// Returns 0 for no list function, an empty name or a name not found, so callers read 0 as "nothing
// selected". The list is still filled in the last two cases.
int CInputSupplementDialog::ListAreas(wxComboBox* combo, int parentId, const std::wstring& select)
{
    combo->Clear();
    if (!m_areas)
        return 0;
    for (const AreaEntry& area : m_areas(parentId))
        combo->Append(area.name, reinterpret_cast<void*>(static_cast<intptr_t>(area.id)));
    if (select.empty())
        return 0;
    // The index is looked up after all entries are in, because sorted insertion can shift earlier
    // ones.
    const int index = combo->FindString(select, /*bCase=*/true);
    if (index == wxNOT_FOUND)
        return 0;
    combo->SetSelection(index);
    return AreaIdAt(combo, index);
}

// Walks down from the country, using each selected area's id as the parent of the next level. If
// the province is found but the city is not, the city list is filled, the district list stays
// empty, and both boxes show the preset texts. With no presets only the provinces are listed.
void CInputSupplementDialog::FillAreaLevels()
{
    wxComboBox* combos[] = {m_province, m_city, m_district};
    const std::wstring* fields[] = {&receiver_state, &receiver_city, &receiver_district};
    int parent = kCountryAreaId;
    for (size_t level = 0; level < 3; ++level) {
        const int id = ListAreas(combos[level], parent, *fields[level]);
        if (id != 0) {
            parent = id;
            continue;
        }
        // This level and the ones below show their texts as typed.
        for (size_t lower = level; lower < 3; ++lower)
            if (!fields[lower]->empty())
                combos[lower]->SetValue(*fields[lower]);
        return;
    }
}

void CInputSupplementDialog::OnProvinceChanged()
{
    const int selection = m_province->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    // Both lower levels belong to the old province. The district list stays empty until a city is
    // chosen, as no city is preselected here.
    m_district->Clear();
    m_city->Clear();
    ListAreas(m_city, AreaIdAt(m_province, selection), L"");
}

void CInputSupplementDialog::OnCityChanged()
{
    const int selection = m_city->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    m_district->Clear();
    // Unlike a province change, this preselects the first entry of the new list, if there is one.
    ListAreas(m_district, AreaIdAt(m_city, selection), L"");
    if (m_district->GetCount() > 0)
        m_district->SetSelection(0);
}

// Runs on each edit of the free text. Before OnInitDialog has created the parser, a change only
// resets the request number.
void CInputSupplementDialog::OnDetailTextChanged()
{
    const std::wstring text = ValueOf(m_detail);
    if (text.empty() || !m_parser) {
        // An answer still coming for an earlier text is dropped.
        m_requestedParse = 0;
        return;
    }
    // Overwriting the number makes earlier answers stale: if requests 4 and 5 are both running,
    // only 5 can still be applied.
    m_requestedParse = m_parser->Request(text);
}

void CInputSupplementDialog::ApplyParse(unsigned number, const std::wstring& text,
                                        const DaxAddress& address)
{
    // Both tests must hold: the answer belongs to the latest request, and the box still shows the
    // text that was parsed.
    if (number != m_requestedParse || text != ValueOf(m_detail))
        return;
    m_appliedParse = number;
    // Setting the texts does not raise wxEVT_COMBOBOX, so the change handlers do not run and the
    // lists keep their entries.
    m_province->SetValue(address.province);
    m_city->SetValue(address.city);
    m_district->SetValue(address.area);
    m_address->SetValue(address.detail);
    m_name->SetValue(address.name);
    m_mobile->SetValue(address.mobile);
    // Each applied answer puts a new number in the box, replacing what it held.
    MakeOrderNo();
}

void CInputSupplementDialog::MakeOrderNo()
{
    m_orderNo->SetValue(SupplementOrderNumbers().Next());
}

void CInputSupplementDialog::ShowBox(const std::wstring& text, long icon)
{
    if (m_showMessage)
        m_showMessage(text, icon);
}

// The fields are written before any check, so after a refused OK they hold the latest input, not
// the values from before. Names, telephones and the order number are trimmed; address, nicks and
// memo are kept as typed.
void CInputSupplementDialog::OnConfirm()
{
    receiver_name = Trimmed(ValueOf(m_name));
    buyer_nick = ValueOf(m_buyerNick);
    receiver_address = ValueOf(m_address);
    receiver_phone = Trimmed(ValueOf(m_phone));
    receiver_mobile = Trimmed(ValueOf(m_mobile));
    seller_memo = ValueOf(m_sellerMemo);
    seller_nick = ValueOf(m_sellerNick);
    order_no = Trimmed(ValueOf(m_orderNo));
    // A generated number goes into the field only, not into the box; a number already in the box
    // is passed to Reserve.
    if (order_no.empty())
        order_no = SupplementOrderNumbers().Next();
    else
        SupplementOrderNumbers().Reserve(order_no);
    receiver_state = AreaText(m_province);
    receiver_city = AreaText(m_city);
    receiver_district = AreaText(m_district);
    // An empty result means nothing is missing; otherwise it is the text to show, and Apply is not
    // called.
    const std::wstring missing =
        MissingReceiverFieldsText({receiver_name, receiver_mobile, receiver_phone, receiver_state,
                                   receiver_city, receiver_district, receiver_address});
    if (!missing.empty()) {
        ShowBox(missing, wxICON_ERROR);
        return;
    }
    // When Apply returns false the dialog stays open with its input intact.
    if (Apply())
        EndModal(wxID_OK);
}
