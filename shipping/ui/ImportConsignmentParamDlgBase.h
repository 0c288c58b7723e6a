#pragma once

// CImportConsignmentParamDlgBase: the parameter dialog of the file
// consignments, a task panel with one group: the file box with its browse
// button, the subclass's own choices, the logistics company, the file's
// column choices and "开始". Whenever the file box names an existing file
// its header fills every column choice (each entry keeps its cell position)
// and preselects the titles the subclass asked for. UI thread only.

#include "search/ImportTitleRow.h"
#include "ui/DTaskPanelDlgBase.h"

#include <functional>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

class CImportConsignmentParamDlgBase : public CDTaskPanelDlgBase {
public:
    static constexpr int kFileBoxId = 16385;
    static constexpr int kCompanyId = 16389;
    static constexpr int kStartId = 1299;

    /// Shows a message box: the text and the wx icon flag.
    using MessageFn = std::function<void(const std::wstring& text, long icon)>;

    CImportConsignmentParamDlgBase(wxWindow* parent, const wxString& title, int height);

    /// Replaces the message boxes (tests record them instead).
    void SetMessageFunction(MessageFn show) { m_showMessage = std::move(show); }

    wxTextCtrl* FileBox() const { return m_fileBox; }
    wxButton* BrowseButton() const { return m_browse; }
    wxChoice* CompanyChoice() const { return m_company; }
    wxButton* StartButton() const { return m_start; }

protected:
    void OnInitDialog() override;

    /// The group's caption.
    virtual wxString GroupCaption() const = 0;
    /// Adds the items between the file box and the company choice.
    virtual void AddChoicesBeforeCompany(CDTaskPanelGroup&) {}
    /// Adds the column choices after the company choice (AddColumnChoice).
    virtual void AddColumnChoices(CDTaskPanelGroup& group) = 0;
    /// "开始": check and store the parameters, then EndModal(wxID_OK).
    virtual void OnStart() = 0;

    void AddLabel(CDTaskPanelGroup& group, const wxString& text);
    /// A column choice under its label, preselecting the first header title
    /// equal to preselect.
    wxChoice* AddColumnChoice(CDTaskPanelGroup& group, const wxString& label, int id,
                              std::wstring preselect);
    /// The cell position of the chosen entry; -1 without a choice.
    static int ChosenColumn(const wxChoice* choice);
    /// The chosen company's code; empty without a choice.
    std::wstring ChosenCompanyCode() const;
    std::wstring FilePath() const;
    void ShowMessage(const std::wstring& text, long icon);

private:
    void OnFileChanged();
    void OnBrowse();

    struct ColumnChoice {
        wxChoice* choice;
        std::wstring preselect;
    };
    std::vector<ColumnChoice> m_columns;
    wxTextCtrl* m_fileBox = nullptr;
    wxButton* m_browse = nullptr;
    wxChoice* m_company = nullptr;
    wxButton* m_start = nullptr;
    MessageFn m_showMessage;
    int m_height;
};
