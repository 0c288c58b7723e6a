/*
 * Filters the grid while the user types keywords. Each text event passes the whole edit content to
 * the grid and repopulates it, while the radio buttons only trigger a repopulation and leave their
 * state to be read through IsAllKeywordsSelected. Closing and the cancel command both go through
 * CancelSearch, which relies on the same text event to remove the filter.
 */
#include "ui/ReportFilterTextDlg.h"

#include "ui/DReportCtrlBase.h"

#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CReportFilterTextDlg::CReportFilterTextDlg(CDReportCtrlBase* grid)
    : wxDialog(grid, kIdDialog, wxString::FromUTF8("报表信息搜索框"), wxDefaultPosition,
               wxSize(300, 160), wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER),
      m_grid(grid)
{
    m_edit = new wxTextCtrl(this, kIdEdit, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE);
    m_edit->SetHint(CueText());
    m_hint =
        new wxStaticText(this, kIdHint, wxString::FromUTF8("支持多个关键词查询，关键词之间换行"));
    m_all = new wxRadioButton(this, kIdAllKeywords, wxString::FromUTF8("多个关键词之间“与”"),
                              wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_any = new wxRadioButton(this, kIdAnyKeyword, wxString::FromUTF8("多个关键词之间“或”"));
    m_any->SetValue(true);
    m_edit->Bind(wxEVT_TEXT, &CReportFilterTextDlg::OnTextChanged, this);
    m_all->Bind(wxEVT_RADIOBUTTON, &CReportFilterTextDlg::OnRadio, this);
    m_any->Bind(wxEVT_RADIOBUTTON, &CReportFilterTextDlg::OnRadio, this);
    Bind(wxEVT_SIZE, &CReportFilterTextDlg::OnSize, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CancelSearch(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CancelSearch(); }, wxID_CANCEL);
    SetSize(300, 160);
}

wxString CReportFilterTextDlg::CueText()
{
    return wxString::FromUTF8("输入要搜索的关键字,支持多个关键词,多个关键词之间换行隔开");
}

bool CReportFilterTextDlg::IsAllKeywordsSelected() const
{
    return m_all->GetValue();
}

void CReportFilterTextDlg::CancelSearch()
{
    // An already empty edit is left alone, which spares the grid a needless repopulation.
    if (!m_edit->IsEmpty()) {
        m_edit->SelectAll();
        m_edit->Clear(); // raises the text event, which clears the filter
    }
    Hide();
}

void CReportFilterTextDlg::OnTextChanged(wxCommandEvent&)
{
    // The filter must be set before Populate, so that the rows are rebuilt with the new text.
    m_grid->SetFilterText(m_edit->GetValue().ToStdWstring());
    m_grid->Populate();
}

void CReportFilterTextDlg::OnRadio(wxCommandEvent&)
{
    // Without keywords there is nothing to combine, so the choice cannot change the rows.
    if (!m_edit->IsEmpty())
        m_grid->Populate();
}

void CReportFilterTextDlg::OnSize(wxSizeEvent& event)
{
    const wxSize client = GetClientSize();
    const int w = client.x;
    const int h = client.y;
    // For a client area of 300 x 160 the edit is 290 x 115, the hint starts at y 120 and the radio
    // buttons at y 140, each 145 wide.
    m_edit->SetSize(5, 5, w - 10, h - 45);
    m_hint->SetSize(5, h - 40, w - 10, 20);
    m_all->SetSize(5, h - 20, (w - 10) / 2, 20);
    m_any->SetSize(5 + (w - 10) / 2, h - 20, (w - 10) / 2, 20);
    event.Skip();
}
