/*
 * Builds the common part of the import parameter dialogs and routes the task panel's messages to
 * the subclass. OnInitDialog lays out the path row, lets the subclass add its items and then adds
 * the start button. An edit message leads to OnFileChosen, where a subclass can call ReadTitles
 * and AppendTitles; a click on the start item leads to OnStart.
 */
#include "search/ui/ImportFileParamDlg.h"

#include "common/FilePath.h"
#include "common/WindowMessages.h"
#include "ui/WindowCall.h"

#include <filesystem>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
constexpr int kSpace = 10;
constexpr int kPathHeight = 30;
constexpr int kBrowseWidth = 44;
constexpr int kTheme = 6;
} // namespace

CImportFileParamDlg::CImportFileParamDlg(wxWindow* parent, const wxString& title,
                                         const wxSize& size)
    : m_title(title)
{
    Create(parent, kTemplateId, title, wxPoint(0, 0), size,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // The minimum is the full size and the maximum fixes just the height, -1 meaning no limit: at
    // 480 by 380 the dialog can grow wider but never taller than 380.
    SetSizeHints(size, wxSize(-1, size.y));
    Bind(DAX_EVT_WINDOW_MESSAGE, &CImportFileParamDlg::OnWindowMessage, this);
}

std::wstring CImportFileParamDlg::Path() const
{
    // The edit is created in OnInitDialog; until then the path reads as empty.
    return m_path ? m_path->GetValue().ToStdWstring() : std::wstring();
}

void CImportFileParamDlg::OnInitDialog()
{
    m_panel = new C4001TaskPanel(this);
    m_panel->SetTheme(kTheme);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, 1, wxEXPAND);
    SetSizer(sizer);

    CDTaskPanelGroup* group = m_panel->AddGroup(m_title);
    AddLabel(*group, L"选择导入文件：");
    // The path edit with its browse button, hosted as one item.
    auto* browse = new wxPanel(m_panel);
    m_path = new wxTextCtrl(browse, kPathEditId, wxEmptyString, wxDefaultPosition,
                            wxSize(-1, kPathHeight));
    auto* button = new wxButton(browse, wxID_ANY, L"...", wxDefaultPosition,
                                wxSize(kBrowseWidth, kPathHeight));
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_path, 1, wxEXPAND);
    row->Add(button, 0, wxEXPAND);
    browse->SetSizer(row);
    browse->SetMinSize(wxSize(-1, kPathHeight));
    // The host panel is registered under the edit's id, so the edit and its button take one place
    // in the group.
    group->AddControlItem(browse, kPathEditId);
    AddSpace(*group);
    // Needs m_panel, since AddLabel and AddChoice create their controls as its children. Calling
    // it from here and not from the constructor lets the virtual call reach the subclass.
    AddItems(*group);
    group->AddItem(std::make_unique<CTaskPanelSeparatorItem>());
    m_start = new CTaskPanelButtonItem;
    m_start->Create(group, L"开始", wxRect(10, 10, 110, 30), kStartId);
    m_panel->SetOwner(this);
    m_panel->SetNotifyWindow(this);
    Layout();
    m_panel->Reposition();
}

void CImportFileParamDlg::AddLabel(CDTaskPanelGroup& group, const wxString& text)
{
    group.AddControlItem(new wxStaticText(m_panel, wxID_ANY, text), 0);
}

wxChoice* CImportFileParamDlg::AddChoice(CDTaskPanelGroup& group, const wxString& label, int id)
{
    AddLabel(group, label);
    auto* list = new wxChoice(m_panel, id);
    group.AddControlItem(list, id);
    AddSpace(group);
    return list;
}

void CImportFileParamDlg::AddSpace(CDTaskPanelGroup& group)
{
    group.AddItem(std::make_unique<CTaskPanelSpaceItem>(kSpace));
}

bool CImportFileParamDlg::ReadTitles(std::vector<ImportColumnTitle>& titles)
{
    // The edit reports every keystroke: a path that names no file yet is
    // being typed, and gets no box.
    std::error_code error;
    // With the error code argument a malformed or unreachable path gives false instead of an
    // exception.
    if (!std::filesystem::is_regular_file(Utf8Path(Path()), error))
        return false;
    const ImportTitleResult result = ReadImportTitles(
        Path(), [this](const std::wstring& text) { Message(text, wxOK | wxICON_INFORMATION); },
        titles, true);
    // A null text means the titles were read; otherwise the text is shown and the caller gets
    // false.
    if (const wchar_t* error = ImportTitleErrorText(result)) {
        Message(error, wxOK | wxICON_ERROR);
        return false;
    }
    return true;
}

void CImportFileParamDlg::AppendTitles(wxChoice* list, const std::vector<ImportColumnTitle>& titles)
{
    for (const ImportColumnTitle& title : titles)
        AppendWithData(list, title.title, title.column);
}

int CImportFileParamDlg::Message(const wxString& text, long style)
{
    return ShowDialogMessage(m_message, this, text, GetTitle(), style);
}

void CImportFileParamDlg::OnWindowMessage(CWindowMessageEvent& event)
{
    // The message is taken as a path change without looking at an id, so an override of
    // OnFileChosen must cope with being called repeatedly.
    if (event.Message() == WindowMessage::TaskPanelEditChanged) {
        OnFileChosen();
        return;
    }
    // LParam carries a pointer to the panel item. Its id is compared because other items can
    // notify through the same message.
    if (event.Message() == WindowMessage::TaskPanelNotify && event.WParam() == 1) {
        const auto* item = reinterpret_cast<const CDTaskPanelGroupItem*>(event.LParam());
        if (item && item->GetID() == kStartId)
            OnStart();
        return;
    }
    // Messages not handled above go on to other handlers.
    event.Skip();
}

void CImportFileParamDlg::OnBrowse()
{
    wxFileDialog dialog(this, m_browseTitle, wxEmptyString, wxEmptyString,
                        L"CSV Files (*.csv)|*.csv|All Files (*.*)|*.*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // SetValue raises a text event, unlike ChangeValue, so a browsed path is treated like a typed
    // one. Cancelling keeps the old path.
    if (dialog.ShowModal() == wxID_OK)
        m_path->SetValue(dialog.GetPath());
}
