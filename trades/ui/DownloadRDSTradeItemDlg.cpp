/*
 * Runs the relay download for the given shops inside the output dialog. RunJob bundles the
 * dialog's sink, progress, stop and cancel objects into a run and lets a downloader, which lives
 * for that one job, work through the shop list.
 */
#include "trades/ui/DownloadRDSTradeItemDlg.h"

#include "trades/RelayTradeDownloader.h"
#include "trades/TradeDownloader.h"

CDownloadRDSTradeItemDlg::CDownloadRDSTradeItemDlg(wxWindow* parent,
                                                   std::vector<std::wstring> shopNicks,
                                                   const PlatformCallContext& context)
    : CPlatformJobOutputDlg(parent, context, false), m_shopNicks(std::move(shopNicks))
{
}

void CDownloadRDSTradeItemDlg::OnPrepare()
{
    SetTitle(kRelayDownloadTitle);
}

int CDownloadRDSTradeItemDlg::RunJob()
{
    const TradeOperationRun run{Sink(), *this, StopEvent(), Cancel(), Context()};
    return CRelayTradeDownloader(run, PlatformNow).RunShops(m_shopNicks);
}
