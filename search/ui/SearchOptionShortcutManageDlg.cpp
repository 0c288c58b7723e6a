/*
 * Lets the user edit the quick searches of one command type in a grid and writes each edit to the
 * database as it happens. LoadRows reads the stored rows into m_rows and FillGrid copies them into
 * the grid, so that a grid row and the element of m_rows with the same index belong together; the
 * handlers rely on this. Cell edits arrive in OnValueChanged and the two buttons call MoveRow.
 * When a write fails, both tell the user and load the rows again, which drops the edit.
 */
#include "search/ui/SearchOptionShortcutManageDlg.h"

#include <cmath>
#include <cwchar>
#include <optional>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

/// The typed display order, truncated to a whole number; none for other text.
std::optional<int> PositionOf(const wxString& text)
{
    const std::wstring value = text.ToStdWstring();
    wchar_t* end = nullptr;
    const double number = std::wcstod(value.c_str(), &end);
    // The whole text has to be a number: "12.7" gives 12 and "-0.5" gives 0, while an empty text,
    // "3a" and "inf" give none. The limit of 1e9 keeps the cast within the range of int.
    if (value.empty() || *end != L'\0' || !std::isfinite(number) || std::fabs(number) > 1e9)
        return std::nullopt;
    return static_cast<int>(number);
}

} // namespace

// Keeps a reference to the database, which therefore has to stay open for as long as the dialog is
// used.
CSearchOptionShortcutManageDlg::CSearchOptionShortcutManageDlg(int cmdType, wxWindow* parent,
                                                               CSQLite3DBEx& db)
    : CResizeDialog(parent, wxID_ANY, L"修改快捷查询菜单"), m_cmdType(cmdType), m_db(db),
      m_message([this](const wxString& message, const wxString& caption, long style) {
          return wxMessageBox(message, caption, style, this);
      })
{
}

void CSearchOptionShortcutManageDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    auto* hint = new wxStaticText(
        this, kHintId,
        L"可以修改快捷键名称，通过修改显示顺序数字调整快捷菜单顺序，数字越小菜单越靠前");
    ContentSizer()->Add(hint, 0, wxEXPAND | wxALL, 5);
    // Stand-in for the buttons inside each display-order cell: they act on
    // the chosen row.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* up = new wxButton(this, wxID_UP, L"上移");
    auto* down = new wxButton(this, wxID_DOWN, L"下移");
    buttons->Add(up, 0, wxRIGHT, 5);
    buttons->Add(down, 0);
    ContentSizer()->Add(buttons, 0, wxLEFT | wxRIGHT, 5);
    m_grid = new wxDataViewListCtrl(this, kGridId, wxDefaultPosition, wxSize(660, 360),
                                    wxDV_SINGLE | wxDV_ROW_LINES);
    m_grid->AppendToggleColumn(L"", wxDATAVIEW_CELL_ACTIVATABLE, 40);
    m_grid->AppendTextColumn(L"菜单名称", wxDATAVIEW_CELL_INERT, 160);
    m_grid->AppendTextColumn(L"自定义名称", wxDATAVIEW_CELL_EDITABLE, 110);
    m_grid->AppendTextColumn(L"显示顺序", wxDATAVIEW_CELL_EDITABLE, 70);
    m_grid->AppendTextColumn(L"功能描述", wxDATAVIEW_CELL_INERT, 280);
    ContentSizer()->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    SetMinSize(wxSize(560, 360));
    SetSize(wxSize(720, 480));

    // With no row chosen GetSelectedRow gives -1, which MoveRow ignores.
    up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveRow(m_grid->GetSelectedRow(), -1); });
    down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveRow(m_grid->GetSelectedRow(), 1); });
    m_grid->Bind(wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, &CSearchOptionShortcutManageDlg::OnValueChanged,
                 this);
    LoadRows();
    FillGrid(-1);
    Layout();
}

void CSearchOptionShortcutManageDlg::LoadRows()
{
    m_rows = LoadQuickSearchShortcuts(m_db, m_cmdType);
}

// Rebuilds the grid from m_rows and selects the given row; -1, or an index past the end, selects
// none.
void CSearchOptionShortcutManageDlg::FillGrid(int selected)
{
    // Makes OnValueChanged ignore events raised by the refill, which would otherwise be written
    // back as edits.
    m_filling = true;
    m_grid->DeleteAllItems();
    for (const QuickSearchShortcutRow& row : m_rows) {
        wxVector<wxVariant> values;
        values.push_back(wxVariant(row.is_show != 0));
        values.push_back(wxVariant(wxString(row.name)));
        values.push_back(wxVariant(wxString(row.caption)));
        values.push_back(wxVariant(wxString::Format("%d", row.position)));
        values.push_back(wxVariant(wxString(row.desc)));
        m_grid->AppendItem(values);
    }
    if (selected >= 0 && selected < m_grid->GetItemCount())
        m_grid->SelectRow(selected);
    m_filling = false;
}

void CSearchOptionShortcutManageDlg::ToldFailure()
{
    m_message(L"修改没有保存到数据库，现在显示的是已保存的内容", L"提示", wxOK | wxICON_ERROR);
}

// Stores the one cell that changed and brings m_rows into line with it. The rows are not sorted
// again here, so a new display order number leaves the row where it stands.
void CSearchOptionShortcutManageDlg::OnValueChanged(wxDataViewEvent& event)
{
    if (m_filling)
        return;
    const int index = m_grid->ItemToRow(event.GetItem());
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    QuickSearchShortcutRow& row = m_rows[index];
    bool stored = true;
    switch (event.GetColumn()) {
    case ShowColumn: {
        const bool shown = m_grid->GetToggleValue(index, ShowColumn);
        stored = SetQuickSearchShown(m_db, row.id, shown);
        row.is_show = shown ? 1 : 0;
        break;
    }
    case CaptionColumn: {
        const std::wstring caption = m_grid->GetTextValue(index, CaptionColumn).ToStdWstring();
        stored = SetQuickSearchCaption(m_db, row.id, caption);
        row.caption = caption;
        break;
    }
    case PositionColumn: {
        const std::optional<int> position = PositionOf(m_grid->GetTextValue(index, PositionColumn));
        // Text that is not a usable number counts as a failed write: the user is told and the
        // reload brings back the stored number.
        stored = position && SetQuickSearchPosition(m_db, row.id, *position);
        if (position)
            row.position = *position;
        break;
    }
    default:
        return;
    }
    // Set for a failed write too, so the opener reloads its links in either case.
    m_changed = true;
    if (!stored) {
        // Shown after the edit has ended: the grid is still inside it.
        CallAfter([this, index] {
            ToldFailure();
            LoadRows();
            FillGrid(index);
        });
    }
}

// Moves a row by swapping its display order number with that of the row step places away. A move
// past either end does nothing.
void CSearchOptionShortcutManageDlg::MoveRow(int row, int step)
{
    const int other = row + step;
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || other < 0 ||
        other >= static_cast<int>(m_rows.size()))
        return;
    m_changed = true;
    if (!SwapQuickSearchPositions(m_db, m_rows[row], m_rows[other])) {
        ToldFailure();
        LoadRows();
        FillGrid(row);
        return;
    }
    // The numbers change hands first and then the whole rows, so each place keeps its number: A
    // with 3 above B with 5 becomes B with 3 above A with 5.
    std::swap(m_rows[row].position, m_rows[other].position);
    std::swap(m_rows[row], m_rows[other]);
    FillGrid(other);
}
