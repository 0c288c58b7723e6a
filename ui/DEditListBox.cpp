#include "ui/DEditListBox.h"

#include "common/EditListNames.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

CDEditListBox::CDEditListBox(wxWindow* parent, wxWindowID id, const wxString& label,
                             const wxPoint& pos, const wxSize& size, long style)
    : wxEditableListBox(parent, id, label, pos, size, style),
      m_message([](const wxString& message, const wxString& caption, long style) {
          return wxMessageBox(message, caption, style);
      })
{
    // Bound on the children so they run before the base class's handlers.
    m_listCtrl->Bind(wxEVT_LIST_END_LABEL_EDIT, &CDEditListBox::OnEndLabelEdit, this);
    // The list makes its editor after this event.
    m_listCtrl->Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, [this](wxListEvent& event) {
        event.Skip();
        CallAfter(&CDEditListBox::KeepEditWhileWindowInactive);
    });
    m_listCtrl->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        event.Skip();
        // The blank entry for new items names nothing.
        if (m_handlers.activated && event.GetIndex() < m_listCtrl->GetItemCount() - 1)
            m_handlers.activated(event.GetIndex());
    });
    // The title shares its row with the buttons: cut short, "自定义查询快捷
    // 菜单:" reads "自".
    int titleRow = GetTextExtent(label).x + 2 * GetCharWidth();
    for (const wxWindow* button : {m_bNew, m_bEdit, m_bDel, m_bUp, m_bDown})
        if (button)
            titleRow += button->GetBestSize().x;
    SetMinSize(wxSize(std::max(GetMinSize().x, titleRow), GetMinSize().y));
    if (m_bNew)
        m_bNew->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StartNewItem(); });
    if (m_bDel)
        m_bDel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); });
}

std::vector<std::wstring> CDEditListBox::GetEntries() const
{
    wxArrayString strings;
    GetStrings(strings);
    std::vector<std::wstring> entries;
    for (const wxString& s : strings)
        entries.push_back(s.ToStdWstring());
    return entries;
}

long CDEditListBox::SelectedIndex() const
{
    return m_listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

bool CDEditListBox::FinishEdit(long index, const wxString& text)
{
    if (EditListHasDuplicate(GetEntries(), text.ToStdWstring(), int(index))) {
        m_message(wxString::Format(wxString::FromUTF8("【%s】已存在"), text),
                  wxString::FromUTF8("提示"), wxOK | wxICON_INFORMATION);
        return false;
    }
    return true;
}

void CDEditListBox::OnEndLabelEdit(wxListEvent& event)
{
    // A cancelled new entry must not stay in the list under its default text.
    long blank = m_listCtrl->GetItemCount() - 1;
    if (event.IsEditCancelled() && event.GetIndex() == blank) {
        m_listCtrl->SetItemText(blank, wxEmptyString);
        return;
    }
    if (event.IsEditCancelled()) {
        event.Skip();
        return;
    }
    if (!FinishEdit(event.GetIndex(), event.GetLabel())) {
        event.Veto();
        return;
    }
    // The base adds the next blank entry after this handler: tell the owner
    // once the list holds the new entry.
    const bool added = event.GetIndex() == blank;
    CallAfter([this, added, index = event.GetIndex(), text = event.GetLabel().ToStdWstring()] {
        if (added && m_handlers.added)
            m_handlers.added(index, text);
        else if (!added && m_handlers.renamed)
            m_handlers.renamed(index, text);
    });
    event.Skip();
}

void CDEditListBox::StartNewItem()
{
    // The base keeps a blank entry at the end for new items.
    long blank = m_listCtrl->GetItemCount() - 1;
    if (blank < 0)
        return;
    if (!m_newItemText.empty()) {
        m_newItemText = MakeNewEditListText(GetEntries(), m_newItemText.ToStdWstring());
        m_listCtrl->SetItemText(blank, m_newItemText);
    }
    m_selection = int(blank);
    m_listCtrl->SetItemState(blank, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_listCtrl->EditLabel(blank);
}

void CDEditListBox::KeepEditWhileWindowInactive()
{
    wxTextCtrl* editor = m_listCtrl->GetEditControl();
    if (editor == nullptr)
        return;
    // The list ends an edit, keeping its text, whenever the editor loses the
    // focus, also when the whole window does: a seller who switches windows
    // while naming an entry (or whose window is only now given the focus)
    // would find the offered name stored and the rest of the typing lost.
    // The editor's pushed handler is the list's; a handler bound on it runs
    // before the list's own.
    editor->GetEventHandler()->Bind(wxEVT_KILL_FOCUS, [editor](wxFocusEvent& event) {
        // The toolkit's window has lost the keyboard by the time its focused
        // control hears of it; its active flags follow later.
        const wxWindow* window = wxGetTopLevelParent(editor);
        if (window == nullptr || gtk_window_has_toplevel_focus(GTK_WINDOW(window->GetHandle())))
            event.Skip();
    });
}

void CDEditListBox::DeleteSelected()
{
    long selected = SelectedIndex();
    if (selected < 0 || selected >= long(GetEntries().size()))
        return;
    wxString text = m_listCtrl->GetItemText(selected);
    int answer = m_message(wxString::Format(wxString::FromUTF8("确定删除【%s】吗？"), text),
                           wxString::FromUTF8("提示"), wxOK | wxCANCEL | wxICON_QUESTION);
    if (answer != wxOK)
        return;
    if (m_handlers.deleting)
        m_handlers.deleting(selected);
    m_listCtrl->DeleteItem(selected);
    // The line that took its place, or the one before when it was the last
    // (not the blank line for new entries while any entry is left).
    const int entries = int(GetEntries().size());
    m_selection =
        entries > 0 ? std::min<int>(int(selected), entries - 1) : m_listCtrl->GetItemCount() - 1;
    if (m_selection >= 0)
        m_listCtrl->SetItemState(m_selection, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    if (m_handlers.deleted)
        m_handlers.deleted();
}

void CDEditListBox::SetEntryData(long index, long data)
{
    m_listCtrl->SetItemData(index, data);
}

long CDEditListBox::GetEntryData(long index) const
{
    return index >= 0 && index < m_listCtrl->GetItemCount()
               ? static_cast<long>(m_listCtrl->GetItemData(index))
               : -1;
}

void CDEditListBox::SelectEntry(long index)
{
    if (index < 0 || index >= m_listCtrl->GetItemCount())
        return;
    m_selection = int(index);
    m_listCtrl->SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}
