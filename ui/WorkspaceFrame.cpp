#include "ui/WorkspaceFrame.h"

#include "common/MainFrameCommands.h"
#include "common/WindowMessages.h"
#include "ui/DShortcutBar.h"
#include "ui/WindowCall.h"

#include <algorithm>
#include <array>
#include <wx/sizer.h>

namespace {

// The right column of a workspace whose list frames are not named: an empty
// pane, so the columns keep their places.
class CEmptyPaneFrame : public CDPaneFrame {
    wxDECLARE_DYNAMIC_CLASS(CEmptyPaneFrame);
};
wxIMPLEMENT_DYNAMIC_CLASS(CEmptyPaneFrame, CDPaneFrame);

std::array<const wxClassInfo*, 5>& ListClasses()
{
    static std::array<const wxClassInfo*, 5> classes{};
    return classes;
}

} // namespace

void SetWorkspaceListClass(WorkspaceList list, const wxClassInfo* frameClass)
{
    ListClasses()[static_cast<size_t>(list)] = frameClass;
}

const wxClassInfo* GetWorkspaceListClass(WorkspaceList list)
{
    return ListClasses()[static_cast<size_t>(list)];
}

void WorkspaceMenu::RemoveItem(int id)
{
    for (Popup& popup : popups)
        std::erase_if(popup.items, [id](const Item& item) { return item.id == id; });
}

CWorkspaceFrame::CWorkspaceFrame(wxWindow* parent, WorkspaceMenu menu, std::wstring statusText,
                                 std::wstring navigationCaption)
    : wxPanel(parent, wxID_ANY), m_menu(std::move(menu)), m_statusText(std::move(statusText)),
      m_navigationCaption(std::move(navigationCaption))
{
    m_splitter = new CDSplitterWnd(this);
    m_bar = new CDShortcutBar(m_splitter);
    m_bar->SetTargetWnd(this);
    m_splitter->SetLeftPane(m_bar);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);
    m_splitter->CreatePaneFrame(wxCLASSINFO(CEmptyPaneFrame), 0, 0);
    SetShortcutColumnWidth(kShortcutColumnWidth);
    Bind(DAX_EVT_WINDOW_MESSAGE, &CWorkspaceFrame::OnWindowMessage, this);
}

void CWorkspaceFrame::OnWindowMessage(CWindowMessageEvent& event)
{
    if (event.Message() != WindowMessage::SearchRecord) {
        event.Skip();
        return;
    }
    OnSearchRecord(event.WParam());
    event.SetResult(0);
}

void CWorkspaceFrame::ShowListFrame(CDPaneFrame* frame)
{
    if (frame && m_splitter->PaneFrame() != frame)
        m_splitter->SwitchPaneFrame(frame);
}

long CWorkspaceFrame::OnShortcutBarNotify(int code)
{
    switch (code) {
    case kBarMinimiseButton:
        m_barMinimised = !m_barMinimised;
        SetShortcutColumnWidth(m_barMinimised ? kShortcutColumnMinimised : kShortcutColumnWidth);
        return 1;
    case kBarSelectionChanging:
    case kBarRightClick:
        return 1;
    default:
        return 0;
    }
}

void CWorkspaceFrame::SetShortcutColumnWidth(int width)
{
    m_splitter->SetSashPosition(width);
    m_splitter->UpdateSize();
}

void CWorkspaceFrame::SetCommandHandler(int id, std::function<void()> handler)
{
    m_commands[id] = std::move(handler);
}

bool CWorkspaceFrame::HasCommand(int id) const
{
    return m_commands.count(id) != 0;
}

bool CWorkspaceFrame::RunCommand(int id)
{
    auto found = m_commands.find(id);
    if (found == m_commands.end())
        return false;
    found->second();
    return true;
}
