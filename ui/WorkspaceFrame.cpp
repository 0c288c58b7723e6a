#include "ui/WorkspaceFrame.h"

#include "common/MainFrameCommands.h"

#include <algorithm>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// The right column of a workspace whose list frames are not part of this
// build: an empty pane, so the columns keep their places.
class CEmptyPaneFrame : public CDPaneFrame {
    wxDECLARE_DYNAMIC_CLASS(CEmptyPaneFrame);
};
wxIMPLEMENT_DYNAMIC_CLASS(CEmptyPaneFrame, CDPaneFrame);

} // namespace

void WorkspaceMenu::RemoveItem(int id)
{
    for (Popup& popup : popups)
        std::erase_if(popup.items, [id](const Item& item) { return item.id == id; });
}

CWorkspaceFrame::CWorkspaceFrame(wxWindow* parent, WorkspaceMenu menu, std::wstring statusText,
                                 std::wstring navigationCaption)
    : wxPanel(parent, wxID_ANY), m_menu(std::move(menu)), m_statusText(std::move(statusText))
{
    m_splitter = new CDSplitterWnd(this);
    // The shortcut bar's column; its caption is the strip shown while minimised.
    auto* column = new wxPanel(m_splitter, wxID_ANY);
    column->SetName("shortcutColumn");
    auto* caption = new wxStaticText(column, wxID_ANY, navigationCaption);
    auto* columnSizer = new wxBoxSizer(wxVERTICAL);
    columnSizer->Add(caption, 0, wxALL, 4);
    column->SetSizer(columnSizer);
    m_shortcutColumn = column;
    m_splitter->SetLeftPane(column);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);
    m_splitter->CreatePaneFrame(wxCLASSINFO(CEmptyPaneFrame), 0, 0);
    SetShortcutColumnWidth(kShortcutColumnWidth);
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
