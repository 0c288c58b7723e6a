/*
 * Edits named sets of provinces and writes each change to the database at once, so there is no
 * separate save step. m_records mirrors the stored sets, and every list row carries its set's id
 * as entry data, so records are found by id and not by row number. The list control reports
 * adding, renaming, deleting and selecting through handlers; ticks from a click or a button meet
 * in OnAreaListChanged. For ticks and renames the record changes only after the database accepted
 * the new value, which lets a failed edit be put back from it.
 */
#include "search/ui/ShortcutSelStateManageDlg.h"

#include "db/DatabaseGlobals.h"
#include "db/SystemDB.h"
#include "ui/DEditListBox.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CShortcutSelStateManageDlg::CShortcutSelStateManageDlg(wxWindow* parent, CSQLite3DBEx& db)
    : CResizeDialog(parent, wxID_ANY, L"自定义收货省份"), m_db(db),
      m_message([this](const wxString& message, const wxString& caption, long style) {
          return wxMessageBox(message, caption, style, this);
      })
{
}

void CShortcutSelStateManageDlg::SetMessageFunction(MessageFunction function)
{
    m_message = std::move(function);
    // The list exists only once OnInitDialog has run; a function set earlier is handed over there.
    if (m_sets)
        m_sets->SetMessageFunction(m_message);
}

void CShortcutSelStateManageDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_sets =
        new CDEditListBox(this, kSetListId, L"自定义省份快捷选项:", wxDefaultPosition,
                          wxSize(220, 360), wxEL_ALLOW_NEW | wxEL_ALLOW_EDIT | wxEL_ALLOW_DELETE);
    m_sets->SetMessageFunction(m_message);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_sets, 1, wxEXPAND);
    // Takes its buttons from m_sets, so the list must already exist.
    left->Add(MakeSetButtons(), 0, wxTOP, 4);
    row->Add(left, 1, wxEXPAND | wxALL, 5);
    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_label = new wxStaticText(this, kLabelId, wxEmptyString);
    top->Add(m_label, 1, wxALIGN_CENTER_VERTICAL);
    auto* tickAll = new wxButton(this, kTickAllId, L"全选");
    auto* invert = new wxButton(this, kInvertId, L"反选");
    auto* clear = new wxButton(this, kClearId, L"清空");
    top->Add(tickAll, 0, wxLEFT, 4);
    top->Add(invert, 0, wxLEFT, 4);
    top->Add(clear, 0, wxLEFT, 4);
    right->Add(top, 0, wxEXPAND | wxBOTTOM, 4);
    m_provinces = new wxCheckListBox(this, kProvinceListId, wxDefaultPosition, wxSize(220, 320));
    right->Add(m_provinces, 1, wxEXPAND);
    row->Add(right, 1, wxEXPAND | wxALL, 5);
    ContentSizer()->Add(row, 1, wxEXPAND);
    SetMinSize(wxSize(520, 360));
    SetSize(wxSize(600, 440));

    tickAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTickButton(1); });
    invert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTickButton(2); });
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTickButton(0); });
    m_provinces->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { OnAreaListChanged(); });
    m_sets->SetHandlers({
        [this](long index, const std::wstring& name) { OnSetAdded(index, name); },
        [this](long index, const std::wstring& name) { OnSetNameEdited(index, name); },
        [this](long index) { OnSetDeleting(index); },
        [this] { OnSetSelChanged(); },
    });
    m_sets->GetListCtrl()->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        // Skipping lets the list control's own selection handling run as well. A repeated
        // OnSetSelChanged does no harm, since it only redraws from the record.
        event.Skip();
        OnSetSelChanged();
    });

    // The provinces come before the sets, because showing a set can tick only rows that are
    // already there.
    for (const Province& province : LoadProvinces(m_db))
        m_provinces->Append(wxString(province.name));
    LoadAreaSets();
    Layout();
}

void CShortcutSelStateManageDlg::LoadAreaSets()
{
    // A failed load is treated as having no sets. The leading :: picks the free function over this
    // method of the same name.
    m_records = ::LoadAreaSets(m_db).value_or(std::vector<AreaSet>{});
    wxArrayString names;
    for (const AreaSet& set : m_records) {
        names.Add(wxString(set.name));
        // Positions 1, 4 and 2 raise the maximum to at least 4, so the next set added gets a
        // number above them all.
        m_maxPosition = std::max(m_maxPosition, set.position);
    }
    m_sets->SetStrings(names);
    for (size_t i = 0; i < m_records.size(); ++i)
        m_sets->SetEntryData(static_cast<long>(i), m_records[i].id);
    if (!m_records.empty())
        m_sets->SelectEntry(0);
    // Also needed with no sets at all: it then empties the label and clears the ticks.
    OnSetSelChanged();
}

// The pointer reaches into m_records, so it must not be kept across adding or erasing a record.
AreaSet* CShortcutSelStateManageDlg::FindSet(int id)
{
    auto found = std::find_if(m_records.begin(), m_records.end(),
                              [id](const AreaSet& set) { return set.id == id; });
    return found == m_records.end() ? nullptr : &*found;
}

AreaSet* CShortcutSelStateManageDlg::SelectedSet()
{
    const long index = m_sets->GetSelectedIndex();
    const long id = m_sets->GetEntryData(index);
    // A row whose data is zero or less has no stored record behind it and counts as no selection.
    return index < 0 || id <= 0 ? nullptr : FindSet(static_cast<int>(id));
}

void CShortcutSelStateManageDlg::OnSetSelChanged()
{
    const AreaSet* set = SelectedSet();
    m_label->SetLabel(set ? wxString(set->name) : wxString());
    ShowSetAreas(set ? set->states : std::wstring());
}

void CShortcutSelStateManageDlg::ShowSetAreas(const std::wstring& states)
{
    // Checking from code sends no check event, so showing a set does not save it again.
    for (unsigned i = 0; i < m_provinces->GetCount(); ++i)
        m_provinces->Check(i, StatesHoldName(states, m_provinces->GetString(i).ToStdWstring()));
}

std::wstring CShortcutSelStateManageDlg::BuildStatesText() const
{
    // The names are collected in list order, whatever order the user ticked them in.
    std::vector<std::wstring> ticked;
    for (unsigned i = 0; i < m_provinces->GetCount(); ++i) {
        if (m_provinces->IsChecked(i))
            ticked.push_back(m_provinces->GetString(i).ToStdWstring());
    }
    return ::BuildStatesText(ticked);
}

void CShortcutSelStateManageDlg::ToldFailure()
{
    m_message(L"修改没有保存到数据库", L"提示", wxOK | wxICON_ERROR);
}

void CShortcutSelStateManageDlg::OnAreaListChanged()
{
    AreaSet* set = SelectedSet();
    if (!set)
        return;
    const std::wstring states = BuildStatesText();
    if (!SaveAreaSetStates(m_db, set->id, states)) {
        ToldFailure();
        // The user's tick is already on screen, so a failed save redraws the ticks from the
        // unchanged record.
        ShowSetAreas(set->states);
        return;
    }
    set->states = states;
}

void CShortcutSelStateManageDlg::OnTickButton(int mode)
{
    if (!SelectedSet()) {
        m_message(L"请选择要操作的自定义项", L"提示", wxOK);
        return;
    }
    // Mode 1 ticks everything, 0 clears everything and 2 flips each row: ticked, unticked, ticked
    // becomes unticked, ticked, unticked.
    for (unsigned i = 0; i < m_provinces->GetCount(); ++i)
        m_provinces->Check(i, mode == 2 ? !m_provinces->IsChecked(i) : mode == 1);
    // The loop raised no events, so the save is started here, once for the whole list instead of
    // once per province.
    OnAreaListChanged();
}

wxSizer* CShortcutSelStateManageDlg::MakeSetButtons()
{
    // The list's own buttons show icons only: these say what they do and
    // press them.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<wxBitmapButton*, const wchar_t*> named[] = {
        {m_sets->GetNewButton(), L"新建"},
        {m_sets->GetEditButton(), L"重命名"},
        {m_sets->GetDelButton(), L"删除"},
    };
    for (const auto& [listButton, label] : named) {
        // A plain copy of the pointer, because a C++17 lambda cannot capture a structured binding.
        wxBitmapButton* iconButton = listButton;
        if (!iconButton)
            continue;
        // The icon button is hidden, not destroyed: it stays the target of the text button's
        // click.
        iconButton->Hide();
        auto* button = new wxButton(this, wxID_ANY, label);
        button->Bind(wxEVT_BUTTON, [iconButton](wxCommandEvent&) {
            // The event carries the icon button's id and object, so the list's handlers take it
            // for a press of their own button.
            wxCommandEvent click(wxEVT_BUTTON, iconButton->GetId());
            click.SetEventObject(iconButton);
            iconButton->GetEventHandler()->ProcessEvent(click);
        });
        buttons->Add(button, 0, wxRIGHT, 4);
        m_setButtons.push_back(button);
    }
    if (wxBitmapButton* up = m_sets->GetUpButton())
        up->SetToolTip(L"上移");
    if (wxBitmapButton* down = m_sets->GetDownButton())
        down->SetToolTip(L"下移");
    return buttons;
}

bool CShortcutSelStateManageDlg::RefusedName(const std::wstring& name)
{
    // Space, tab and the full-width space U+3000 count as blank. A name of only these is refused;
    // one with any other character passes and is kept untrimmed.
    if (name.find_first_not_of(L" \t\u3000") != std::wstring::npos)
        return false;
    m_message(L"名称不能为空", L"提示", wxOK | wxICON_INFORMATION);
    return true;
}

void CShortcutSelStateManageDlg::OnSetAdded(long index, const std::wstring& name)
{
    if (index < 0)
        return;
    if (RefusedName(name)) {
        // The list shows the new row before this handler runs, so a refused name has to be taken
        // off the screen again.
        m_sets->GetListCtrl()->DeleteItem(index);
        OnSetSelChanged();
        return;
    }
    ++m_maxPosition;
    const int id = InsertAreaSet(m_db, name, m_maxPosition);
    if (id < 0) {
        // The set would exist only on screen: its ticks and name could not be kept.
        ToldFailure();
        m_sets->GetListCtrl()->DeleteItem(index);
        OnSetSelChanged();
        return;
    }
    // The record and the row's id must both be in place before the row is selected, because the
    // selection handler looks the set up by that id.
    m_records.push_back({id, name, L"", m_maxPosition, L""});
    m_sets->SetEntryData(index, id);
    m_sets->SelectEntry(index);
    m_label->SetLabel(wxString(name));
    ShowSetAreas(L"");
}

void CShortcutSelStateManageDlg::OnSetNameEdited(long index, const std::wstring& name)
{
    AreaSet* set = FindSet(static_cast<int>(m_sets->GetEntryData(index)));
    if (!set)
        return;
    if (RefusedName(name)) {
        // The row already shows the typed text; the record still holds the old name to put back.
        m_sets->GetListCtrl()->SetItemText(index, wxString(set->name));
        return;
    }
    if (!RenameAreaSet(m_db, set->id, name)) {
        ToldFailure();
        m_sets->GetListCtrl()->SetItemText(index, wxString(set->name));
        return;
    }
    set->name = name;
    m_label->SetLabel(wxString(name));
}

void CShortcutSelStateManageDlg::OnSetDeleting(long index)
{
    const int id = static_cast<int>(m_sets->GetEntryData(index));
    // A row without a stored id has nothing to delete in the database or in m_records.
    if (id <= 0)
        return;
    if (!DeleteAreaSet(m_db, id))
        ToldFailure();
    // Matches by id, since row numbers and record indexes need not agree once rows are moved.
    // Erasing invalidates pointers got from FindSet.
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [id](const AreaSet& set) { return set.id == id; }),
                    m_records.end());
}

void RunAreaSetDialog(wxWindow* parent)
{
    CShortcutSelStateManageDlg dialog(parent, g_SystemDB);
    // The result is not needed, as changes are stored while the dialog is open.
    dialog.ShowModal();
}
