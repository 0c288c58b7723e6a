#pragma once

// The grid's floating search window (dialog 321, "报表信息搜索框"): a
// multi-line edit with one keyword per line and the choice between all
// keywords ("与") and any keyword ("或"). Typing filters the grid at once;
// closing the window clears the filter.

#include <wx/dialog.h>

class CDReportCtrlBase;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class CReportFilterTextDlg : public wxDialog {
public:
    static constexpr int kIdDialog = 321;
    static constexpr int kIdEdit = 1026;
    static constexpr int kIdHint = 1027;
    static constexpr int kIdAllKeywords = 1028;
    static constexpr int kIdAnyKeyword = 1029;

    explicit CReportFilterTextDlg(CDReportCtrlBase* grid);

    bool IsAllKeywordsSelected() const;
    wxTextCtrl* GetEdit() const { return m_edit; }
    wxRadioButton* GetAllKeywordsRadio() const { return m_all; }
    wxRadioButton* GetAnyKeywordRadio() const { return m_any; }
    /// The cue text shown while the edit is empty.
    static wxString CueText();
    /// Clears the edit (and so the filter), then hides the window.
    void CancelSearch();

private:
    void OnTextChanged(wxCommandEvent& event);
    void OnRadio(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    CDReportCtrlBase* m_grid;
    wxTextCtrl* m_edit;
    wxStaticText* m_hint;
    wxRadioButton* m_all;
    wxRadioButton* m_any;
};
