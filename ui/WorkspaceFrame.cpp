/*
 * Holds what the workspaces share: the splitter with its shortcut bar, the routing of numbered
 * window messages and the table of command handlers. A message arrives as DAX_EVT_WINDOW_MESSAGE,
 * and OnWindowMessage hands it to the derived class's search or to the shortcut column. The list
 * classes live in one table for the whole program, which derived constructors read, so it must be
 * filled before they run.
 */
#include "ui/WorkspaceFrame.h"

#include "common/WindowMessages.h"
#include "ui/DShortcutBar.h"
#include "ui/ShortcutColumn.h"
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

// A function-local static, ready even if a class is named during static initialisation. Slots
// start null, meaning no list, and are indexed by the WorkspaceList value.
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

// A popup that loses its last item stays in the menu with its caption.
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
    m_bar->SetName(m_navigationCaption);
    m_bar->SetTargetWnd(this);
    m_splitter->SetLeftPane(m_bar);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);
    // The right column gets the empty pane now; derived constructors later swap it for their lists
    // and destroy it.
    m_splitter->CreatePaneFrame(wxCLASSINFO(CEmptyPaneFrame), 0, 0);
    m_column = std::make_unique<CShortcutColumn>(*m_splitter);
    Bind(DAX_EVT_WINDOW_MESSAGE, &CWorkspaceFrame::OnWindowMessage, this);
}

// Defined here because the unique_ptr needs the complete CShortcutColumn, which the header only
// declares.
CWorkspaceFrame::~CWorkspaceFrame() = default;

void CWorkspaceFrame::OnWindowMessage(CWindowMessageEvent& event)
{
    switch (event.Message()) {
    case WindowMessage::SearchRecord:
        OnSearchRecord(event.WParam());
        event.SetResult(0);
        break;
    case WindowMessage::ShortcutBarNotify:
        event.SetResult(OnShortcutBarNotify(static_cast<int>(event.WParam())));
        break;
    default:
        // Leaves numbers not handled here to other handlers; with none, the sender gets the
        // event's initial result 0.
        event.Skip();
    }
}

void CWorkspaceFrame::ShowListFrame(CDPaneFrame* frame)
{
    // Switching is skipped for null and for the frame already shown, so callers may ask before
    // every search.
    if (frame && m_splitter->PaneFrame() != frame)
        m_splitter->SwitchPaneFrame(frame);
}

long CWorkspaceFrame::OnShortcutBarNotify(int code)
{
    return m_column->OnNotify(code);
}

// Replaces an earlier handler of the same id. The id's entry alone makes HasCommand true, so the
// handler must be callable.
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
