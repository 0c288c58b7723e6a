#pragma once

// CDownloadTBTradeShortItemDlg: the incremental download of every given
// shop in an output dialog (newest line on top). Its job is
// CTradeDownloader::RunShops on the dialog's worker; the engine's lines,
// status texts and progress are queued for the UI thread, never waited for.
// Stop (or closing) sets the engine's stop event as well as the dialog's.

#include "net/PlatformCallContext.h"
#include "trades/TradeDownloader.h"
#include "ui/ProgressOutputDialog.h"

#include <string>
#include <vector>

class CDownloadTBTradeShortItemDlg : public CProgressOutputDialog {
public:
    explicit CDownloadTBTradeShortItemDlg(
        wxWindow* parent, const PlatformCallContext& context = DefaultPlatformCallContext(),
        PlatformClock now = PlatformNow);
    ~CDownloadTBTradeShortItemDlg() override;

    /// The shops to download, filled before the dialog is shown.
    std::vector<std::wstring>& ShopList() { return m_shops; }

protected:
    void OnPrepare() override;
    int RunJob() override;
    void OnStopRequested() override;

private:
    // The engine's reports: lines go to the log list, status texts are posted.
    class Sink : public IJobSink {
    public:
        explicit Sink(CDownloadTBTradeShortItemDlg& dialog) : m_dialog(dialog) {}
        void Log(LogSeverity severity, std::wstring text) override;
        void SetStatus(int pane, std::wstring text) override;

    private:
        CDownloadTBTradeShortItemDlg& m_dialog;
    };

    std::vector<std::wstring> m_shops;
    ManualResetEvent m_stop;
    Sink m_sink{*this};
    CTradeDownloader m_downloader;
};
