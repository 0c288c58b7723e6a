/*
 * Joins an editable list of templates to a property grid that shows the selected one. List entries
 * carry template ids as their data, and m_currentId follows the selection, with -1 for none. When
 * the list reports an added, renamed or deleted entry, the handler writes the change to storage
 * and, if that fails, brings the list back to what is stored. CreateControls must run before the
 * other methods that use the list or grid, since it creates both. Designers opened from here are
 * asked to close before the dialog does.
 */
#include "printing/ui/PrintTemplateManageDlg.h"

#include "common/Folders.h"
#include "printing/ui/ExpressTemplagePropertyGrid.h"
#include "printing/ui/TemplateManageItems.h"
#include "ui/DEditListBox.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace {

constexpr int kDescriptionHeight = 72;

} // namespace

CPrintTemplateManageDlg::CPrintTemplateManageDlg(wxWindow* parent, CUserDB& db,
                                                 const wxString& title)
    : CResizeDialog(parent, kDialogId, title), m_db(db)
{
    Bind(wxEVT_CLOSE_WINDOW, &CPrintTemplateManageDlg::OnClose, this);
}

void CPrintTemplateManageDlg::CreateControls(const Texts& texts, long listStyle, bool toolBar)
{
    m_captionPrefix = texts.captionPrefix;
    const wxSize size = ConvertDialogToPixels(wxSize(491, 433));
    SetClientSize(size);
    const int listWidth = size.GetWidth() / 3;
    m_list = new CDEditListBox(this, kListId, texts.listCaption, wxDefaultPosition,
                               wxSize(listWidth, size.GetHeight()), listStyle);
    m_list->SetNewItemText(texts.newItem);
    m_list->GetNewButton()->SetToolTip(texts.addTip);
    m_list->GetDelButton()->SetToolTip(texts.deleteTip);
    // The lambda reads m_message when a box is shown, so a message function set after this call is
    // still used.
    m_list->SetMessageFunction(
        [this](const wxString& message, const wxString& caption, long style) {
            return ShowDialogMessage(m_message, this, message, caption, style);
        });
    // The handlers are matched by position: added, renamed, deleting, deleted, activated. The
    // deleting one still finds the entry's id; the deleted one runs when the entry is gone.
    m_list->SetHandlers({
        [this](long index, const std::wstring& name) { OnAdded(index, name); },
        [this](long index, const std::wstring& name) { OnRenamed(index, name); },
        [this](long index) { OnDeleting(index); },
        [this] { OnDeleted(); },
        // Activating an entry stands for the browse button of its editor.
        [this](long index) {
            const long id = m_list->GetEntryData(index);
            // Only ids above zero name a stored template, so activating any other entry opens
            // nothing.
            if (id > 0)
                OpenDesignerOf(static_cast<int>(id));
        },
    });
    m_list->GetListCtrl()->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        // Skipping lets other handlers of the list see the event too. The grid is filled through
        // CallAfter, once the selection change has been fully processed.
        event.Skip();
        CallAfter(&CPrintTemplateManageDlg::ShowSelected);
    });

    auto* gridPanel = new wxPanel(this, wxID_ANY);
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (toolBar) {
        m_toolBar = new wxToolBar(gridPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NOICONS | wxTB_FLAT);
        CExpressTemplagePropertyGrid::BuildToolBar(m_toolBar, &m_db);
        column->Add(m_toolBar, 0, wxEXPAND);
    }
    const wxSize gridSize(size.GetWidth() - listWidth, size.GetHeight());
    m_grid = new wxPropertyGridManager(gridPanel, kGridId, wxDefaultPosition, gridSize,
                                       wxPG_DEFAULT_STYLE);
    // The description box comes once the manager knows its width (as in
    // the e-waybill manager).
    m_grid->SendSizeEvent();
    m_grid->SetWindowStyleFlag(m_grid->GetWindowStyleFlag() | wxPG_DESCRIPTION);
    m_grid->SetDescBoxHeight(kDescriptionHeight);
    wxPropertyGrid* grid = m_grid->GetGrid();
    m_category = grid->Append(new wxPropertyCategory(texts.emptyCaption, "caption"));
    BuildItems(grid, m_category);
    grid->SetSplitterPosition(gridSize.GetWidth() / 4);
    m_grid->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent& event) { OnItemChanged(event); });
    auto* link = new wxButton(gridPanel, kDesignLinkId, L"设置模板打印内容", wxDefaultPosition,
                              wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE);
    link->SetForegroundColour(*wxBLUE);
    // The id is read at the click, so the button follows whichever template is shown then.
    link->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenDesignerOf(ShownId()); });
    column->Add(m_grid, 1, wxEXPAND);
    column->Add(link, 0, wxALL, 2);
    gridPanel->SetSizer(column);

    // 1 : 2, so the boundary moves by a third of a change of width.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_list, 1, wxEXPAND);
    row->Add(gridPanel, 2, wxEXPAND);
    ContentSizer()->Add(row, 1, wxEXPAND);
    // Comes after all controls are built, because it selects an entry and fills the grid from it.
    LoadList();
    Layout();
}

wxPGProperty* CPrintTemplateManageDlg::Item(int id) const
{
    // The result is null when the grid has no item of that name.
    return m_grid->GetGrid()->GetPropertyByName(TemplateItemName(id));
}

void CPrintTemplateManageDlg::ShowCaption(const std::wstring& name, bool complete)
{
    wxPropertyGrid* grid = m_grid->GetGrid();
    // A prefix "P" and the name "A" give "P【A】 有效" when complete, and "P【A】 ***配置不完整***" in red
    // otherwise. wxPG_DONT_RECURSE keeps the colour off the items below the category.
    m_category->SetLabel(wxString(m_captionPrefix) + L"【" + wxString(name) + L"】" +
                         (complete ? L" 有效" : L" ***配置不完整***"));
    if (complete)
        grid->SetPropertyColoursToDefault(m_category, wxPG_DONT_RECURSE);
    else
        grid->SetPropertyTextColour(m_category, *wxRED, wxPG_DONT_RECURSE);
    grid->RefreshProperty(m_category);
}

void CPrintTemplateManageDlg::LoadList()
{
    std::vector<TemplateListRow> rows;
    // A failed read is reported, and the list is then filled with whatever rows were delivered.
    if (!LoadTemplateList(rows))
        ShowMessage(L"无法读取模板列表，详见日志", wxOK | wxICON_ERROR);
    wxArrayString names;
    for (const TemplateListRow& row : rows) {
        names.Add(row.name);
        // The maximum starts from the value already known, so a reload cannot lower it: after the
        // row at position 7 is deleted, the next new template still gets 8.
        m_highestPosition = std::max(m_highestPosition, row.position);
    }
    // The entries must exist before ids can be attached to them; both loops use the order of rows,
    // so index i means the same template.
    m_list->SetStrings(names);
    for (size_t i = 0; i < rows.size(); ++i)
        m_list->SetEntryData(static_cast<long>(i), rows[i].id);
    if (!rows.empty())
        m_list->SelectEntry(0);
    // Called directly because the selection event defers its own call, and an empty list selects
    // nothing; m_currentId then becomes -1.
    ShowSelected();
}

void CPrintTemplateManageDlg::ShowSelected()
{
    const long index = m_list->GetSelectedIndex();
    // The list's blank entry for new templates names no template.
    if (index < 0 || index >= static_cast<long>(m_list->GetEntries().size())) {
        m_currentId = -1;
        return;
    }
    m_currentId = static_cast<int>(m_list->GetEntryData(index));
    ShowTemplate(m_currentId);
}

int CPrintTemplateManageDlg::ShowMessage(const wxString& message, long style)
{
    return ShowDialogMessage(m_message, this, message, L"提示", style);
}

bool CPrintTemplateManageDlg::Report(const TemplateWrite& write, const wchar_t* what)
{
    // Three outcomes: success without an error text is silent, success with one shows it but still
    // returns true, and failure shows it and returns false.
    if (write.ok && write.error.empty())
        return true;
    ShowMessage(wxString(what) + L"：" + wxString(write.error), wxOK | wxICON_ERROR);
    return write.ok;
}

std::wstring CPrintTemplateManageDlg::ProgramFolder() const
{
    return m_programFolder.empty() ? GetModuleDirectory() : m_programFolder;
}

void CPrintTemplateManageDlg::OnAdded(long index, const std::wstring& name)
{
    // An entry without a name gets no row.
    if (name.empty())
        return;
    const TemplateWrite insert = InsertTemplate(name, m_highestPosition + 1);
    if (!Report(insert, L"添加模板失败")) {
        // No entry without a row: the template shown before stays selected.
        m_list->GetListCtrl()->DeleteItem(index);
        for (long i = 0; i < static_cast<long>(m_list->GetEntries().size()); ++i)
            if (m_list->GetEntryData(i) == ShownId())
                m_list->SelectEntry(i);
        ShowSelected();
        return;
    }
    // Advanced only after a successful insert, so a failed one leaves its position free for the
    // next try.
    ++m_highestPosition;
    m_list->SetEntryData(index, insert.value);
    m_list->SelectEntry(index);
    // Set at once, since the ShowSelected call from the selection event comes later.
    m_currentId = insert.value;
    ShowTemplate(insert.value);
}

void CPrintTemplateManageDlg::OnRenamed(long index, const std::wstring& name)
{
    const int id = static_cast<int>(m_list->GetEntryData(index));
    if (id <= 0)
        return;
    // An empty name never reaches RenameTemplate: the old name comes back without a message. If
    // the stored name cannot be read either, the typed text stays in the list.
    if (name.empty() || !Report(RenameTemplate(id, name), L"修改模板名称失败")) {
        // The list shows what the row holds.
        std::wstring stored;
        if (StoredName(id, stored))
            m_list->GetListCtrl()->SetItemText(index, stored);
        return;
    }
    // Renaming another entry leaves the grid as it is.
    if (id == ShownId())
        OnShownRenamed(name);
}

void CPrintTemplateManageDlg::OnDeleting(long index)
{
    // A row deleted whose element file stayed is told, but its entry goes.
    const TemplateWrite write = DeleteTemplate(static_cast<int>(m_list->GetEntryData(index)));
    Report(write, L"删除模板失败");
    // This handler has no way to stop the list from removing the entry, so the failure is kept for
    // OnDeleted, which then reloads the list.
    m_deleteFailed = !write.ok;
}

void CPrintTemplateManageDlg::OnDeleted()
{
    if (m_deleteFailed) {
        m_deleteFailed = false;
        LoadList(); // the row is still there: so is its entry
        return;
    }
    ShowSelected();
}

void CPrintTemplateManageDlg::OnClose(wxCloseEvent& event)
{
    // The designers go with the dialog: each asks about its changes first,
    // and one whose save failed keeps the dialog open.
    if (!CloseOwnedDesigners(*this, event.CanVeto())) {
        event.Veto();
        return;
    }
    // Passes the event on to the dialog's standard close handling; without it the dialog would
    // stay open.
    event.Skip();
}
