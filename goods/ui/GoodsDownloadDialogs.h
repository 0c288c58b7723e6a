#pragma once

// The stock workspace's two progress dialogs ("下载进度", on the output
// dialog with its worker): the goods download of an account
// (CDownloadTBStockShortItemDlg, stays open when done) and the goods file
// import (CInputTBStockCSVDataDlg, closes itself when done). The jobs are
// goods/GoodsDownload.h and goods/GoodsFileImport.h. UI thread, except
// RunJob on the dialog's worker.

#include "common/ManualResetEvent.h"
#include "goods/GoodsDownload.h"
#include "goods/GoodsFileImport.h"
#include "ui/ProgressOutputDialog.h"

#include <memory>

class CDownloadTBStockShortItemDlg : public CProgressOutputDialog {
public:
    /// Makes the page request of a download; cancel ends a running request.
    using RequestFactory =
        std::function<GoodsPageRequest(const std::wstring& nick, ManualResetEvent* cancel)>;

    CDownloadTBStockShortItemDlg(wxWindow* parent, std::wstring nick, int runningCount = 0);
    ~CDownloadTBStockShortItemDlg() override;

    /// Replaces the platform's page request (tests).
    void SetRequestFactory(RequestFactory factory) { m_requestFactory = std::move(factory); }
    int RunningCount() const { return m_runningCount; }

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    std::wstring m_nick;
    int m_runningCount;
    ManualResetEvent m_cancel;
    RequestFactory m_requestFactory;
};

class CInputTBStockCSVDataDlg : public CProgressOutputDialog {
public:
    CInputTBStockCSVDataDlg(wxWindow* parent, ChosenFiles files, std::wstring nick);
    ~CInputTBStockCSVDataDlg() override;

protected:
    int RunJob() override;

private:
    ChosenFiles m_files;
    std::wstring m_nick;
    std::unique_ptr<CImportCSVFileManage> m_importer;
};

/// The open-file dialog of the goods import (several .csv files); the number
/// of names chosen, 0 when cancelled.
int ChooseImportFiles(wxWindow* parent, ChosenFiles& files);
