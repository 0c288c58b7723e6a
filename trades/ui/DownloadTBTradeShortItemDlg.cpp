/*
 * Connects a trade downloader to an output dialog. The downloader gets the dialog's sink, the
 * dialog itself for progress and a stop event of its own; RunJob starts it on the shop list, and
 * OnStopRequested sets that event to end it early.
 */
#include "trades/ui/DownloadTBTradeShortItemDlg.h"

CDownloadTBTradeShortItemDlg::CDownloadTBTradeShortItemDlg(wxWindow* parent,
                                                           const PlatformCallContext& context,
                                                           PlatformClock now)
    : CProgressOutputDialog(parent, false),
      m_downloader(m_sink, *this, m_stop, context, std::move(now))
{
}

CDownloadTBTradeShortItemDlg::~CDownloadTBTradeShortItemDlg()
{
    // The worker uses the engine: it ends before the members go.
    m_stop.Set();
    Stop();
}

void CDownloadTBTradeShortItemDlg::OnPrepare()
{
    SetTitle(wxString(L"下载订单信息"));
}

int CDownloadTBTradeShortItemDlg::RunJob()
{
    return m_downloader.RunShops(m_shops);
}

void CDownloadTBTradeShortItemDlg::OnStopRequested()
{
    m_stop.Set();
}

void CDownloadTBTradeShortItemDlg::Sink::Log(LogSeverity severity, std::wstring text)
{
    if (severity == LogSeverity::Error)
        m_dialog.AppendErrorLog(std::move(text));
    else
        m_dialog.AppendLog(std::move(text));
}

void CDownloadTBTradeShortItemDlg::Sink::SetStatus(int pane, std::wstring text)
{
    m_dialog.PostStatusText(pane, std::move(text));
}
