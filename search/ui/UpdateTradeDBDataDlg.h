#pragma once

// CUpdateTradeDBDataDlg: writes one column assignment ("dbflag=1", ...)
// into the local trade rows of a list of trade ids under a progress bar.
// All rows change in one transaction: the dialog closes by itself when
// they did. When the write failed (a busy database) nothing changed: the bar
// goes back to empty, a message says so, and the dialog
// stays open with "关闭". The opener fills the trade ids before running it.

#include "db/UserDB.h"
#include "net/ui/DialogMessage.h"
#include "ui/ProgressDlg.h"

#include <functional>
#include <string>
#include <vector>

class CUpdateTradeDBDataDlg : public CProgressDlg {
public:
    /// The trade database, opened when needed; null when it cannot be.
    using DatabaseOpener = std::function<CSQLite3DBEx*()>;

    /// count: the number of trade ids, the bar's range. Without an opener
    /// the program's trade database is used.
    CUpdateTradeDBDataDlg(std::wstring assignment, long long count, const wxString& title,
                          wxWindow* parent, DatabaseOpener openDB = {});

    std::vector<std::wstring>& TradeIds() { return m_tids; }
    const std::wstring& Assignment() const { return m_assignment; }
    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }

protected:
    int RunJob() override;

private:
    void ShowWriteFailed();

    std::wstring m_assignment;
    std::vector<std::wstring> m_tids;
    DatabaseOpener m_openDB;
    DialogMessageFunction m_message;
    WindowLinkPtr m_barLink;
};
