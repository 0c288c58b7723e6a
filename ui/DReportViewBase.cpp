/*
 * Builds a list panel around one grid and opens a print preview of it. Create makes the panel,
 * then the grid as its child, and only then adds header, texts, columns, layout and helper
 * windows. OnFilePrintPreview prints from that same grid, so it needs a successful Create first.
 */
#include "ui/DReportViewBase.h"

#include "ui/ReportPrintout.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/sizer.h>

bool CDReportViewBase::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                         wxTAB_TRAVERSAL | wxCLIP_CHILDREN))
        return false;
    m_grid = new CDReportCtrlBase;
    m_grid->SetTickColumnOn(m_tickColumnOn);
    if (!m_grid->Create(this, kGridId)) {
        delete m_grid;
        m_grid = nullptr;
        return false;
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    m_grid->InstallOwnHeader();
    m_grid->SetPaintTexts(wxString::FromUTF8("拖动字段到这里进行分组显示"),
                          wxString::FromUTF8("空白表格"), wxString::FromUTF8("分类:"));
    // The override also sets the layout id, so it has to run before LoadLayout.
    CreateColumns(m_grid->GetCore().GetColumnCount());
    m_grid->LoadLayout();
    m_grid->CreateFieldChooser();
    m_grid->CreateFilterEdit();
    return true;
}

void CDReportViewBase::OnFilePrintPreview()
{
    wxWindow* top = wxGetTopLevelParent(this);
    wxString title = top ? top->GetLabel() : wxString();
    if (title.empty())
        title = wxString::FromUTF8("打印报表");
    // The preview owns both printouts, one for the screen and one for printing from it, so
    // deleting the preview frees them too.
    auto* preview = new wxPrintPreview(new CReportPrintout(*m_grid, title),
                                       new CReportPrintout(*m_grid, title));
    if (!preview->IsOk()) {
        delete preview;
        wxMessageBox(wxString::FromUTF8("命令失败。"), wxTheApp->GetAppDisplayName(),
                     wxOK | wxICON_ERROR, this);
        return;
    }
    auto* frame = new wxPreviewFrame(preview, top, title, wxDefaultPosition, wxSize(900, 700));
    frame->Initialize();
    frame->Show();
}
