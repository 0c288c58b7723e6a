#include "ui/ReportFieldsChooserDlg.h"

#include "ui/DReportCtrlBase.h"

#include <wx/button.h>
#include <wx/listbox.h>

CReportFieldsChooserDlg::CReportFieldsChooserDlg(CDReportCtrlBase* grid)
    : wxDialog(grid, kIdDialog, wxString::FromUTF8("选择显示字段"), wxDefaultPosition,
               wxSize(150, 400), wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER),
      m_grid(grid)
{
    // Which columns count as the defaults is not settled: the button does nothing.
    m_defaultFields = new wxButton(this, kIdDefaultFields, wxString::FromUTF8("显示默认字段"));
    m_list = new wxListBox(this, kIdList);
    m_list->Bind(wxEVT_LISTBOX_DCLICK,
                 [this](wxCommandEvent& event) { ShowListedColumn(event.GetSelection()); });
    Bind(wxEVT_SIZE, &CReportFieldsChooserDlg::OnSize, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
    SetSize(150, 400);
    RefreshList();
}

void CReportFieldsChooserDlg::RefreshList()
{
    const CReportGridCore& core = m_grid->GetCore();
    m_columns.clear();
    wxArrayString captions;
    for (int i = 0; i < core.GetColumnCount(); ++i) {
        const CDReportColumn* column = core.GetColumn(i);
        if (column->IsVisible() || column->GetCaption().empty())
            continue;
        m_columns.push_back(i);
        captions.Add(wxString(column->GetCaption()));
    }
    m_list->Set(captions);
}

void CReportFieldsChooserDlg::ShowListedColumn(int entry)
{
    if (entry < 0 || entry >= int(m_columns.size()))
        return;
    m_grid->SetColumnVisible(m_columns[entry], true); // refreshes this list
}

void CReportFieldsChooserDlg::OnSize(wxSizeEvent& event)
{
    wxSize client = GetClientSize();
    m_defaultFields->SetSize(5, 5, client.x - 10, 20);
    m_list->SetSize(5, 25, client.x - 10, client.y - 30);
    event.Skip();
}
