#pragma once

// CSearchOrderCustomParamDlg ("查询条件配置窗口"): the editor of one custom
// search condition. The rows form a tree (a bracket holds the rows inside
// it and its end) shown on the left; the focused row's joiner, relation word
// and values are edited on the right. Saving hands back the stored text and
// the SQL expression; the test runs the expression on the trade database and
// shows the first rows. The rules live in ConditionRowTree. UI thread only.

#include "search/ConditionRowTree.h"
#include "ui/ResizeDialog.h"

#include <functional>
#include <string>
#include <vector>

class CSQLite3DBEx;
class wxButton;
class wxCheckListBox;
class wxChoice;
class wxEditableListBox;
class wxPanel;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;

class CSearchOrderCustomParamDlg : public CResizeDialog {
public:
    enum ControlId {
        kGridId = 1258,
        kCaptionId = 1259,
        kChooserId = 1260,
        kAddId = 1261,
        kSaveId = 1262,
        kTestId = 1263,
    };

    /// Shows a message box; returns wxOK, wxCANCEL, ... as wxMessageBox does.
    using MessageFunction =
        std::function<int(const wxString& message, const wxString& caption, long style)>;
    /// Where the test page goes; the default opens "查看html内容".
    using PageFunction = std::function<void(wxWindow* owner, const std::wstring& html)>;
    /// The database the test runs on; null when it cannot be opened.
    using DatabaseFunction = std::function<CSQLite3DBEx*()>;

    /// context: 1 waybill printing, 3 trades, 2 no SQL. shopNicks fill the
    /// seller-nick check list.
    CSearchOrderCustomParamDlg(int context, wxWindow* parent, std::vector<std::wstring> shopNicks);

    void SetXmlText(const std::wstring& xml) { m_xmlText = xml; }
    const std::wstring& GetXmlText() const { return m_xmlText; }
    const std::wstring& GetSqlText() const { return m_sqlText; }

    void SetMessageFunction(MessageFunction function) { m_message = std::move(function); }
    void SetPageFunction(PageFunction function) { m_showPage = std::move(function); }
    void SetDatabaseFunction(DatabaseFunction function) { m_database = std::move(function); }

    /// What the buttons do.
    void AddChosenRow();
    void DeleteFocusedRow();
    void SaveCondition();
    void TestCondition();

    ConditionRowTree& Rows() { return m_rows; }
    wxChoice* Chooser() const { return m_chooser; }
    wxTreeCtrl* Grid() const { return m_grid; }
    wxButton* DeleteButton() const { return m_deleteButton; }
    /// Focuses a row (as a click on it does).
    void FocusRow(ConditionRow* row);
    ConditionRow* FocusedRow() const { return m_editedRow; }
    /// The focused row's editors, null when the row has none of that kind.
    wxChoice* JoinerEditor() const { return m_joinerEditor; }
    wxChoice* RelationEditor() const { return m_relationEditor; }
    wxTextCtrl* TextEditor() const { return m_textEditor; }
    wxChoice* ChoiceEditor() const { return m_choiceEditor; }
    wxCheckListBox* CheckListEditor() const { return m_checkEditor; }
    wxEditableListBox* ListEditor() const { return m_listEditor; }

protected:
    void OnInitDialog() override;

private:
    void Populate();
    void ShowEditors(ConditionRow* row);
    /// Writes the editors' values into the focused row.
    void CommitEditors();
    void OnSelChanged(wxTreeEvent& event);
    int Message(const wxString& text, long style);

    int m_context;
    ConditionRowTree m_rows;
    std::wstring m_xmlText;
    std::wstring m_sqlText;
    MessageFunction m_message;
    PageFunction m_showPage;
    DatabaseFunction m_database;

    wxChoice* m_chooser = nullptr;
    wxTreeCtrl* m_grid = nullptr;
    wxPanel* m_editorPanel = nullptr;
    wxButton* m_deleteButton = nullptr;
    ConditionRow* m_editedRow = nullptr;
    wxChoice* m_joinerEditor = nullptr;
    wxChoice* m_relationEditor = nullptr;
    wxTextCtrl* m_textEditor = nullptr;
    wxChoice* m_choiceEditor = nullptr;
    wxCheckListBox* m_checkEditor = nullptr;
    wxEditableListBox* m_listEditor = nullptr;
    bool m_populating = false;
};

/// Runs the editor modally on a stored condition; true with the new texts
/// when the user saved. The seller-nick list offers the active trade shops.
bool EditCustomCondition(wxWindow* parent, int context, const std::wstring& xml,
                         std::wstring& newXml, std::wstring& newSql);
