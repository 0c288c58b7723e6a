/*
 * Lays out a parameter dialog on a task panel and turns a press of its start button into OnStart.
 * OnInitDialog makes the group, lets the subclass fill it through BuildGroup, then appends the
 * separator and the button. The panel reports clicks back to this window as messages, which
 * OnPanelMessage filters by item id. AddLabel and AddEdit need the panel, so they belong in
 * BuildGroup and not in a constructor.
 */
#include "shipping/ui/SendParamDlgBase.h"

#include "common/StringHelpers.h"
#include "common/WindowMessages.h"
#include "ui/EscapeCloses.h"
#include "ui/TaskPanelItems.h"

#include <wx/stattext.h>

CSendParamDlgBase::CSendParamDlgBase(wxWindow* parent, const wxString& title,
                                     const wxString& groupCaption, int createdHeight,
                                     int fixedHeight)
    : CDTaskPanelDlgBase(parent, wxID_ANY, title), m_groupCaption(groupCaption),
      m_createdHeight(createdHeight), m_fixedHeight(fixedHeight)
{
    Bind(DAX_EVT_WINDOW_MESSAGE, &CSendParamDlgBase::OnPanelMessage, this);
    CloseOnEscape(*this);
}

void CSendParamDlgBase::OnInitDialog()
{
    SetSize(wxSize(kWidth, m_createdHeight));
    // Wider is allowed, narrower and another height are not.
    SetSizeHints(wxSize(kWidth, m_fixedHeight), wxSize(-1, m_fixedHeight));
    CDTaskPanelDlgBase::OnInitDialog();
    CDTaskPanel* panel = TaskPanel();
    // Without this the panel's click notifications would not be directed to OnPanelMessage, and
    // the start button would do nothing.
    panel->SetNotifyWindow(this);
    CDTaskPanelGroup* group = panel->AddGroup(m_groupCaption);
    BuildGroup(*group);
    group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    group->AddItem(std::make_unique<CTaskPanelSeparatorItem>());
    m_start = new CTaskPanelButtonItem;
    m_start->Create(group, wxString(L"开始"), wxRect(0, 0, 100, 28), kStartId);
    panel->SetSize(GetClientSize());
    panel->Reposition();
    CentreOnParent();
}

void CSendParamDlgBase::AddLabel(CDTaskPanelGroup& group, const wxString& text)
{
    auto* label = new wxStaticText(TaskPanel(), wxID_ANY, text);
    label->SetFont(TaskPanel()->GetFont());
    group.AddControlItem(label, 0);
}

wxTextCtrl* CSendParamDlgBase::AddEdit(CDTaskPanelGroup& group, int id, const wxString& value)
{
    auto* edit = new CTaskPanelEditItem;
    edit->Create(&group, wxRect(0, 0, 200, 24), id, 0);
    // ChangeValue fills the box without sending a text event, so a subclass's change handler does
    // not take the initial value for typing.
    edit->ChangeValue(value);
    group.AddItem(std::make_unique<CTaskPanelSpaceItem>(6));
    return edit;
}

void CSendParamDlgBase::Warn(const wxString& text, long icon)
{
    ShowDialogMessage(m_message, this, text, GetTitle(), wxOK | icon);
}

std::wstring CSendParamDlgBase::Trimmed(const wxTextCtrl* box)
{
    return std::wstring(TrimWhiteSpace(box->GetValue().ToStdWstring()));
}

void CSendParamDlgBase::OnPanelMessage(CWindowMessageEvent& event)
{
    // Only notifications with WParam 1 are handled here; the rest are skipped so that other
    // handlers still see them.
    if (event.Message() != WindowMessage::TaskPanelNotify || event.WParam() != 1) {
        event.Skip();
        return;
    }
    event.SetResult(1);
    // The item pointer is read during the message only; the deferred call captures just this
    // window, so it does not rely on the item still existing.
    const auto* item = reinterpret_cast<const CDTaskPanelGroupItem*>(event.LParam());
    if (item != nullptr && item->GetID() == kStartId)
        // The button notifies on mouse-down; the box or the end waits until
        // that press is over.
        CallAfter([this] { OnStart(); });
}
