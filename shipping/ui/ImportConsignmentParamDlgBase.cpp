/*
 * Lays out the shared parameter form for file consignments: a file box, a logistics company, the
 * subclass's column choices and a start button. Subclasses add their choices through
 * AddColumnChoice, which records each one in m_columns with the title it should preselect. Every
 * change of the file box runs OnFileChanged, which empties those choices and refills them from the
 * titles of the named file. The Chosen functions and FilePath then read the selections straight
 * from the controls.
 */
#include "shipping/ui/ImportConsignmentParamDlgBase.h"

#include "common/FilePath.h"
#include "shipping/LogisticsCompanyList.h"
#include "shipping/ui/FileColumnChoice.h"

#include <filesystem>
#include <wx/dc.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int kWidth = 480;

// Room between the rows of the group; with a line for the separator.
class SpaceItem : public CDTaskPanelGroupItem {
public:
    SpaceItem(int height, bool line) : m_height(height), m_line(line) {}
    // The height is fixed, so the width passed in is ignored.
    int GetHeight(int) const override { return m_height; }
    void Draw(wxDC& dc, const wxRect& rect) const override
    {
        if (!m_line)
            return;
        // The line runs through the middle of the gap: a 12 pixel item whose top is at 100 draws
        // it at 106.
        const int y = rect.GetTop() + rect.GetHeight() / 2;
        dc.SetPen(wxPen(wxColour(0xC0, 0xC0, 0xC0)));
        dc.DrawLine(rect.GetLeft(), y, rect.GetRight(), y);
    }

private:
    int m_height;
    bool m_line;
};

void AddSpace(CDTaskPanelGroup& group, bool line = false)
{
    // A gap with a line is twice as high, which leaves room on both sides of the separator.
    group.AddItem(std::make_unique<SpaceItem>(line ? 12 : 6, line));
}

} // namespace

CImportConsignmentParamDlgBase::CImportConsignmentParamDlgBase(wxWindow* parent,
                                                               const wxString& title, int height)
    : CDTaskPanelDlgBase(parent, wxID_ANY, title), m_height(height)
{
    // The default message box, used until another function is set.
    m_showMessage = [this](const std::wstring& text, long icon) {
        wxMessageBox(text, GetTitle(), wxOK | icon, this);
    };
}

void CImportConsignmentParamDlgBase::OnInitDialog()
{
    CDTaskPanelDlgBase::OnInitDialog();
    SetSize(kWidth, m_height);
    // Wider is allowed, narrower and another height are not.
    SetMinSize(wxSize(kWidth, m_height));
    // -1 leaves the width without a limit, while the equal minimum and maximum fix the height.
    SetMaxSize(wxSize(-1, m_height));

    CDTaskPanel* panel = TaskPanel();
    CDTaskPanelGroup& group = *panel->AddGroup(GroupCaption());
    AddLabel(group, L"选择导入文件(必选)：");
    auto* fileRow = new wxPanel(panel);
    m_fileBox = new wxTextCtrl(fileRow, kFileBoxId);
    m_browse =
        new wxButton(fileRow, wxID_ANY, L"...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_fileBox, 1, wxEXPAND);
    sizer->Add(m_browse, 0, wxLEFT, 2);
    fileRow->SetSizerAndFit(sizer);
    group.AddControlItem(fileRow, kFileBoxId);
    AddSpace(group);

    // This hook and AddColumnChoices below are called in the order the items appear in the group,
    // so the call's place decides where a subclass's controls are shown.
    AddChoicesBeforeCompany(group);
    AddLabel(group, L"选择物流公司(必选)：");
    m_company = new wxChoice(panel, kCompanyId);
    // Entries follow the order of LogisticsCompanyList(), because ChosenCompanyCode uses the
    // selected position as an index into that list. Sorting or filtering the entries here would
    // yield the wrong company's code.
    for (const LogisticsCompanyRow& row : LogisticsCompanyList())
        m_company->Append(row.name);
    m_company->SetSelection(0);
    group.AddControlItem(m_company, kCompanyId);
    AddSpace(group);

    AddColumnChoices(group);
    AddSpace(group, true);
    m_start = new wxButton(panel, kStartId, L"开始");
    group.AddControlItem(m_start, kStartId);

    // The handlers are bound after the subclass's choices have been added, so the first text
    // change already finds m_columns filled.
    m_fileBox->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFileChanged(); });
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });
    panel->SetSize(GetClientSize());
    panel->Reposition();
}

void CImportConsignmentParamDlgBase::AddLabel(CDTaskPanelGroup& group, const wxString& text)
{
    group.AddControlItem(new wxStaticText(TaskPanel(), wxID_ANY, text), 0);
}

wxChoice* CImportConsignmentParamDlgBase::AddColumnChoice(CDTaskPanelGroup& group,
                                                          const wxString& label, int id,
                                                          std::wstring preselect)
{
    AddLabel(group, label);
    auto* choice = new wxChoice(TaskPanel(), id);
    group.AddControlItem(choice, id);
    AddSpace(group);
    // Only choices registered here are cleared and refilled when the file changes; one created in
    // another way keeps its entries.
    m_columns.push_back({choice, std::move(preselect)});
    return choice;
}

int CImportConsignmentParamDlgBase::ChosenColumn(const wxChoice* choice)
{
    return ChosenFileColumn(choice);
}

std::wstring CImportConsignmentParamDlgBase::ChosenCompanyCode() const
{
    const int selection = m_company->GetSelection();
    // Without a selection the code is empty, and the check also keeps wxNOT_FOUND (-1) from being
    // cast to a huge index.
    if (selection == wxNOT_FOUND)
        return {};
    return LogisticsCompanyList().at(static_cast<size_t>(selection)).code;
}

std::wstring CImportConsignmentParamDlgBase::FilePath() const
{
    return m_fileBox->GetValue().ToStdWstring();
}

void CImportConsignmentParamDlgBase::ShowMessage(const std::wstring& text, long icon)
{
    if (m_showMessage)
        m_showMessage(text, icon);
}

void CImportConsignmentParamDlgBase::OnFileChanged()
{
    // Cleared before the path is checked, so a path that cannot be read leaves no columns of the
    // previous file to choose from.
    for (const ColumnChoice& column : m_columns)
        column.choice->Clear();
    // Typing a path changes the text at every key: only a name of an existing
    // file is read, so partial paths neither read nor raise boxes.
    const std::wstring path = FilePath();
    // The overload with an error code reports a failed file query as false instead of throwing in
    // the middle of typing.
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(Utf8Path(path), error))
        return;
    std::vector<ImportColumnTitle> titles;
    const ImportTitleResult result = ReadImportTitles(
        path, [this](const std::wstring& text) { ShowMessage(text, wxICON_INFORMATION); }, titles,
        true);
    // The choices are still empty at this point, so a failed read offers no columns.
    if (result != ImportTitleResult::Ok) {
        ShowMessage(ImportTitleErrorText(result), wxICON_ERROR);
        return;
    }
    for (const ColumnChoice& column : m_columns) {
        for (const ImportColumnTitle& entry : titles)
            AppendFileColumn(column.choice, entry.title, entry.column);
        // The position in titles is also the position in the choice, as the entries were just
        // appended in that order to an empty control. The file column may be a different number,
        // which is why it travels as entry data.
        const int preselect = FindImportTitle(titles, column.preselect);
        // Without a matching title nothing is selected, and ChosenColumn gives -1 until the user
        // picks an entry.
        if (preselect >= 0)
            column.choice->SetSelection(preselect);
    }
}

void CImportConsignmentParamDlgBase::OnBrowse()
{
    wxFileDialog dialog(this, L"选择导入文件", wxEmptyString, wxEmptyString,
                        L"CSV Files (*.csv)|*.csv|All Files (*.*)|*.*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        m_fileBox->SetValue(dialog.GetPath());
}
