#include "db/ui/DBQueryDlg.h"

#include "ui/EscapeCloses.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

CDBQueryDlg::CDBQueryDlg(QueryDatabaseFn databaseFor)
    : CResizeDialog(nullptr, wxID_ANY, wxString(L"数据库操作")),
      m_databaseFor(std::move(databaseFor))
{
    m_showMessage = [this](const wxString& text, const wxString& caption) {
        wxMessageBox(text, caption, wxOK | wxICON_INFORMATION, this);
    };
    m_databaseCombo = new wxChoice(this, kDatabaseComboId, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(162, 12)));
    m_sqlEdit = new wxTextCtrl(this, kSqlEditId, wxEmptyString, wxDefaultPosition,
                               ConvertDialogToPixels(wxSize(295, 130)), wxTE_MULTILINE);
    m_runButton = new wxButton(this, wxID_OK, wxString(L"执行"), wxDefaultPosition,
                               ConvertDialogToPixels(wxSize(50, 14)));
    m_runButton->SetDefault();

    // The list keeps its place and size, the edit grows with the dialog, the
    // button keeps to the bottom-right corner.
    const int margin = ConvertDialogToPixels(wxSize(7, 0)).x;
    ContentSizer()->Add(m_databaseCombo, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    ContentSizer()->Add(m_sqlEdit, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    ContentSizer()->Add(m_runButton, 0, wxALIGN_RIGHT | wxALL, margin);
    ContentSizer()->SetSizeHints(this);

    // Handled here, the button never ends the modal loop: only the close box
    // and Escape do. Both would press the button holding wxID_OK, running the
    // query, unless the dialog has no escape button.
    m_runButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBnClickedOk(); });
    SetEscapeId(wxID_NONE);
    CloseOnEscape(*this);
}

void CDBQueryDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    m_databaseCombo->Append(wxString(L"系统库表"));
    m_databaseCombo->Append(wxString(L"交易库表"));
    m_databaseCombo->Append(wxString(L"商品库表"));
    m_databaseCombo->SetSelection(kQuerySystemDB);
}

void CDBQueryDlg::OnBnClickedOk()
{
    const DBQueryOutcome outcome =
        RunDBQuery(m_databaseCombo->GetSelection(), m_sqlEdit->GetValue().ToStdWstring(),
                   m_databaseFor, wxTheApp->GetAppDisplayName().ToStdWstring());
    if (!outcome.message.empty())
        m_showMessage(wxString(outcome.message), wxString(outcome.caption));
    if (!outcome.html.empty())
        m_showPage(this, outcome.html);
}
