#pragma once

// CDBQueryDlg: the SQL query tool. The user picks a database, types one
// statement and presses "执行"; a query opens its rows as a page in a new
// result window, any other statement is answered by a message box. The
// dialog stays open until its close box; it runs on the UI thread and its
// statements go through the databases' locked wrappers.

#include "db/DBQuery.h"
#include "db/ui/QueryResultWindow.h"
#include "ui/ResizeDialog.h"

#include <functional>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

class CDBQueryDlg : public CResizeDialog {
public:
    static constexpr int kDatabaseComboId = 1064;
    static constexpr int kSqlEditId = 1065;

    /// Shows one answer; the default is an information box owned by the dialog.
    using MessageFn = std::function<void(const wxString& text, const wxString& caption)>;

    /// databaseFor gives the database of each choice (the program's own by default).
    explicit CDBQueryDlg(QueryDatabaseFn databaseFor = ProgramQueryDatabase);

    void SetMessageFn(MessageFn show) { m_showMessage = std::move(show); }
    void SetPageFn(QueryPageFn show) { m_showPage = std::move(show); }

    wxChoice* DatabaseCombo() const { return m_databaseCombo; }
    wxTextCtrl* SqlEdit() const { return m_sqlEdit; }
    wxButton* RunButton() const { return m_runButton; }

    /// Runs the typed statement on the chosen database and shows the answer.
    void OnBnClickedOk();

protected:
    void OnInitDialog() override;

private:
    QueryDatabaseFn m_databaseFor;
    MessageFn m_showMessage;
    QueryPageFn m_showPage = ShowQueryResultPage;
    wxChoice* m_databaseCombo;
    wxTextCtrl* m_sqlEdit;
    wxButton* m_runButton;
};
