#pragma once

// CImportFileParamDlg: the base of the file import parameter dialogs (blank
// template 335): a task panel filling the dialog with one group, a path
// edit (id 16385) with a browse button, drop-down lists the subclass adds,
// and the button "开始" (item 1299). Whenever the path changes the subclass
// empties its lists and reads the file's title row (OnFileChosen); "开始"
// calls OnStart. Boxes go through the message function. UI thread only.

#include "net/ui/DialogMessage.h"
#include "search/ImportTitleRow.h"
#include "search/ui/ChoiceData.h"
#include "ui/4001TaskPanel.h"
#include "ui/InitOnShow.h"
#include "ui/TaskPanelItems.h"

#include <wx/choice.h>
#include <wx/dialog.h>

class CWindowMessageEvent;

class CImportFileParamDlg : public CInitOnShow<wxDialog> {
public:
    static constexpr int kTemplateId = 335;
    static constexpr int kPathEditId = C4001TaskPanel::kEditId;
    static constexpr int kStartId = 1299;

    /// The dialog is size wide and high; it can only be made wider.
    CImportFileParamDlg(wxWindow* parent, const wxString& title, const wxSize& size);

    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }
    /// The file chooser's title.
    void SetBrowseTitle(const wxString& title) { m_browseTitle = title; }

    C4001TaskPanel* TaskPanel() const { return m_panel; }
    wxTextCtrl* PathEdit() const { return m_path; }
    CTaskPanelButtonItem* StartButton() const { return m_start; }
    /// The path as the edit holds it.
    std::wstring Path() const;

protected:
    void OnInitDialog() override;
    /// Adds the subclass's items between the path edit and the separator.
    virtual void AddItems(CDTaskPanelGroup& group) = 0;
    /// The path edit changed.
    virtual void OnFileChosen() = 0;
    virtual void OnStart() = 0;

    void AddLabel(CDTaskPanelGroup& group, const wxString& text);
    wxChoice* AddChoice(CDTaskPanelGroup& group, const wxString& label, int id);
    static void AddSpace(CDTaskPanelGroup& group);
    /// Reads the file's titles into titles; false after the error box, or
    /// without one while the path names no file.
    bool ReadTitles(std::vector<ImportColumnTitle>& titles);
    /// Appends each title with its column as item data.
    static void AppendTitles(wxChoice* list, const std::vector<ImportColumnTitle>& titles);
    int Message(const wxString& text, long style);

private:
    void OnWindowMessage(CWindowMessageEvent& event);
    void OnBrowse();

    DialogMessageFunction m_message;
    C4001TaskPanel* m_panel = nullptr;
    wxTextCtrl* m_path = nullptr;
    CTaskPanelButtonItem* m_start = nullptr;
    wxString m_title;
    wxString m_browseTitle = L"选择导入文件";
};
