#include "search/ui/UpdateTradeDBDataDlg.h"

#include "common/WindowMessages.h"
#include "db/DatabaseGlobals.h"
#include "db/UserTradeDB.h"
#include "search/TradeDBWrites.h"

CUpdateTradeDBDataDlg::CUpdateTradeDBDataDlg(std::wstring assignment, long long count,
                                             const wxString& title, wxWindow* parent,
                                             DatabaseOpener openDB)
    : CProgressDlg(title, count, parent), m_assignment(std::move(assignment)),
      m_openDB(std::move(openDB)), m_barLink(CWindowLink::Create(this))
{
    if (!m_openDB)
        m_openDB = []() -> CSQLite3DBEx* { return EnsureTradeDBOpen() ? &g_TradeDB : nullptr; };
}

int CUpdateTradeDBDataDlg::RunJob()
{
    CSQLite3DBEx* db = m_openDB();
    // The write holds the database's lock, so the bar is posted to, not
    // waited for, and only at whole percents.
    const size_t count = m_tids.size();
    size_t shown = 0;
    auto progress = [&](size_t done) {
        if (done != count && (done - shown) * 100 < count)
            return;
        shown = done;
        PostWindowMessage(m_barLink, TaskDialogMessage::SetProgressPos, done, 0);
    };
    if (db && UpdateTradeColumn(*db, m_assignment, m_tids, progress))
        return 1;
    // Posted before the job's end, so the bar is empty again when the
    // dialog offers "关闭".
    PostToWindow(m_barLink, [](wxWindow& window) {
        static_cast<CUpdateTradeDBDataDlg&>(window).ShowWriteFailed();
    });
    return 0;
}

void CUpdateTradeDBDataDlg::ShowWriteFailed()
{
    ProgressBar()->SetValue(0);
    ShowDialogMessage(m_message, this,
                      wxString(L"修改本地订单失败（数据库可能正忙），没有订单被修改，请稍后重试。"),
                      GetTitle(), wxOK | wxICON_ERROR);
}
