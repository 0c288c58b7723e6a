/*
 * Loads the stored parts into a list the user can reorder and writes them back in the order shown.
 * Each line keeps its printid as entry data beside the visible name, so Lines can rebuild id and
 * name pairs from the list alone. Nothing reaches the database before OnSave.
 */
#include "printing/ui/PrintCustomContentManageDlg.h"

#include "db/DatabaseGlobals.h"
#include "db/UserTradeDB.h"
#include "ui/DEditListBox.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace {

constexpr const wchar_t* kTitle = L"自定义打印项排序管理";

} // namespace

CPrintCustomContentManageDlg::CPrintCustomContentManageDlg(wxWindow* parent)
    : CPrintCustomContentManageDlg(parent, g_TradeDB)
{
}

// The controls are created only in OnInitDialog; until then the list and button are null and Lines
// must not be called.
CPrintCustomContentManageDlg::CPrintCustomContentManageDlg(wxWindow* parent, CUserDB& db)
    : CResizeDialog(parent, kDialogId, kTitle), m_db(db)
{
}

void CPrintCustomContentManageDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    SetTitle(kTitle);
    SetSize(260, 320);
    // Only the move commands: the parts are fixed, their order is the user's.
    m_list =
        new CDEditListBox(this, kListId, L"自定义打印项排序:", wxDefaultPosition, wxDefaultSize, 0);
    m_save = new wxButton(this, kSaveId, L"保存", wxDefaultPosition, wxSize(85, 27));
    m_save->SetToolTip(L"保存自定义打印顺序");
    m_save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSave(); });

    const std::vector<PrintCustomContentLine> lines = LoadPrintCustomContentLines(m_db);
    wxArrayString labels;
    for (const PrintCustomContentLine& line : lines)
        labels.Add(line.printname);
    // The lines must exist before ids can be attached to them, so the strings go in first. The
    // same index then serves both.
    m_list->SetStrings(labels);
    for (size_t i = 0; i < lines.size(); ++i)
        m_list->SetEntryData(static_cast<long>(i), lines[i].printid);

    // The list follows the window; the button keeps to its bottom-right corner.
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_list, 1, wxEXPAND | wxLEFT | wxTOP, 5);
    column->Add(m_save, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 3);
    ContentSizer()->Add(column, 1, wxEXPAND | wxRIGHT, 5);
    Layout();
    CentreOnParent();
}

std::vector<PrintCustomContentLine> CPrintCustomContentManageDlg::Lines() const
{
    std::vector<PrintCustomContentLine> lines;
    const std::vector<std::wstring> labels = m_list->GetEntries();
    // The position in the result is the new order. The id is read from the line's entry data, not
    // derived from its index, which changes with each move.
    for (size_t i = 0; i < labels.size(); ++i)
        lines.push_back({static_cast<int>(m_list->GetEntryData(static_cast<long>(i))), labels[i]});
    return lines;
}

void CPrintCustomContentManageDlg::OnSave()
{
    // An empty text means success. Any other is shown, and returning without EndModal leaves the
    // user's order in the list for another try.
    const std::wstring error = SavePrintCustomContentOrder(m_db, Lines());
    if (!error.empty()) {
        ShowDialogMessage(m_message, this, L"保存自定义打印顺序失败：" + wxString(error), L"提示",
                          wxOK | wxICON_ERROR);
        return;
    }
    EndModal(wxID_OK);
}
