/*
 * Hosts the buyer nick import in an output dialog. RunJob hands the stored job to m_import for the
 * full run, while the other step methods forward to the same object, so all of them share its
 * state.
 */
#include "search/ui/ImportBuyernickAndTidBuildUidOutputDlg.h"

// The base class is constructed before m_import, so its sink, stop event and cancel object already
// exist when they are passed on.
CImportBuyernickAndTidBuildUidOutputDlg::CImportBuyernickAndTidBuildUidOutputDlg(
    wxWindow* parent, BuyerNickImportJob job, const PlatformCallContext& context)
    : CPlatformJobOutputDlg(parent, context), m_job(std::move(job)),
      m_import(Sink(), StopEvent(), Cancel(), context)
{
}

void CImportBuyernickAndTidBuildUidOutputDlg::OnPrepare()
{
    SetTitle(kBuyerNickImportTitle);
}

int CImportBuyernickAndTidBuildUidOutputDlg::RunJob()
{
    return m_import.Run(m_job, WorkerMessageFunction());
}

void CImportBuyernickAndTidBuildUidOutputDlg::ImportRows()
{
    m_import.ImportRows(m_job, WorkerMessageFunction());
}

void CImportBuyernickAndTidBuildUidOutputDlg::CheckRow(const std::wstring& nick,
                                                       const std::wstring& tid)
{
    m_import.CheckRow(nick, tid);
}

void CImportBuyernickAndTidBuildUidOutputDlg::CheckByOrder(const std::wstring& nick,
                                                           const std::wstring& tid)
{
    m_import.CheckByOrder(nick, tid);
}

void CImportBuyernickAndTidBuildUidOutputDlg::CheckByNick(const std::wstring& nick)
{
    m_import.CheckByNick(nick);
}
