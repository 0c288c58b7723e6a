/*
 * Builds a small task panel with a list of day counts and a start button, and turns the button's
 * notification into a modal result. The panel notifies this dialog, OnPanelMessage picks out the
 * start button and defers to OnStart, which stores the chosen number before it ends the dialog.
 * Until then the day count is 0.
 */
#include "trades/ui/DelayReceiveTimeParamDlg.h"

#include "common/WindowMessages.h"
#include "ui/EscapeCloses.h"
#include "ui/TaskPanelItems.h"
#include "ui/WindowCall.h"

#include <cstdint>

namespace {
constexpr const wchar_t* kCaption = L"选择延长收货的天数";
} // namespace

CDelayReceiveTimeParamDlg::CDelayReceiveTimeParamDlg(wxWindow* parent)
    : CDTaskPanelDlgBase(parent, wxID_ANY, wxString(kCaption))
{
    Bind(DAX_EVT_WINDOW_MESSAGE, &CDelayReceiveTimeParamDlg::OnPanelMessage, this);
    CloseOnEscape(*this);
}

void CDelayReceiveTimeParamDlg::OnInitDialog()
{
    SetSize(wxSize(kWidth, kHeight));
    // Wider is allowed, narrower and another height are not.
    SetSizeHints(wxSize(kWidth, kHeight), wxSize(-1, kHeight));
    CDTaskPanelDlgBase::OnInitDialog();
    CDTaskPanel* panel = TaskPanel();
    // Without this the panel's clicks would not reach OnPanelMessage, which the constructor bound
    // on this dialog.
    panel->SetNotifyWindow(this);
    CDTaskPanelGroup* group = panel->AddGroup(wxString(kCaption));
    m_daysList = new wxChoice(panel, kDaysListId);
    m_daysList->SetFont(panel->GetFont());
    // Each entry carries its number as client data, not as a pointer to anything: the entry "7"
    // holds the value 7. OnStart therefore needs no text parsing and no table in the same order.
    for (int days : {3, 5, 7, 10})
        m_daysList->Append(std::to_wstring(days),
                           reinterpret_cast<void*>(static_cast<std::intptr_t>(days)));
    m_daysList->SetSelection(0);
    group->AddControlItem(m_daysList, kDaysListId);
    group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    group->AddItem(std::make_unique<CTaskPanelSeparatorItem>());
    m_start = new CTaskPanelButtonItem;
    m_start->Create(group, wxString(L"开始"), wxRect(0, 0, 100, 28), kStartId);
    panel->SetSize(GetClientSize());
    panel->Reposition();
    CentreOnParent();
}

void CDelayReceiveTimeParamDlg::OnPanelMessage(CWindowMessageEvent& event)
{
    // Other messages, and notifications with another WParam, are skipped so that further handlers
    // still see them.
    if (event.Message() != WindowMessage::TaskPanelNotify || event.WParam() != 1) {
        event.Skip();
        return;
    }
    event.SetResult(1);
    const auto* item = reinterpret_cast<const CDTaskPanelGroupItem*>(event.LParam());
    if (item != nullptr && item->GetID() == kStartId)
        // The button notifies on mouse-down; the box or the end waits until
        // that press is over.
        CallAfter([this] { OnStart(); });
}

void CDelayReceiveTimeParamDlg::OnStart()
{
    const int selection = m_daysList->GetSelection();
    if (selection == wxNOT_FOUND) {
        ShowDialogMessage(m_message, this, wxString(L"请选择延长收货的天数"), wxString(L"提示"),
                          wxOK | wxICON_WARNING);
        return;
    }
    // Reverses the cast made when the list was filled: with the second entry chosen, the client
    // data is 5 and m_days becomes 5. It is set before EndModal, as the caller reads it once the
    // dialog returns.
    m_days = static_cast<int>(reinterpret_cast<std::intptr_t>(
        m_daysList->GetClientData(static_cast<unsigned>(selection))));
    EndModal(wxID_OK);
}
