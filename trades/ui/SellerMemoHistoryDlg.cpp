/*
 * Runs the memo history job inside an output dialog, passing it the rows, the fetch function and
 * the base dialog's progress and stop objects.
 */
#include "trades/ui/SellerMemoHistoryDlg.h"

CSellerMemoHistoryDlg::CSellerMemoHistoryDlg(wxWindow* parent,
                                             std::vector<SellerMemoHistoryRow> rows,
                                             const PlatformCallContext& context,
                                             SellerMemoHistoryFetch fetch)
    : CPlatformJobOutputDlg(parent, context), m_rows(std::move(rows)),
      m_fetch(fetch ? std::move(fetch) : PlatformSellerMemoHistory(context))
{
}

void CSellerMemoHistoryDlg::OnPrepare()
{
    SetTitle(kSellerMemoHistoryTitle);
}

int CSellerMemoHistoryDlg::RunJob()
{
    // The job fills m_texts directly, so the results remain readable after the dialog ends.
    return RunSellerMemoHistoryJob(m_rows, m_fetch,
                                   {Sink(), *this, StopEvent(), Cancel(), Context()}, m_texts);
}
