/*
 * Runs two long jobs, the goods download of one account and the import of chosen files, each in
 * RunJob on its dialog's worker. The dialog itself is the job's output, so the jobs get *this and
 * the base's stop event. Whoever opens the import calls ChooseImportFiles first and hands its
 * result to the dialog.
 */
#include "goods/ui/GoodsDownloadDialogs.h"

#include "db/StockDBList.h"

#include <wx/arrstr.h>
#include <wx/filedlg.h>

CDownloadTBStockShortItemDlg::CDownloadTBStockShortItemDlg(wxWindow* parent, std::wstring nick,
                                                           int runningCount)
    : CProgressOutputDialog(parent, true), m_nick(std::move(nick)), m_runningCount(runningCount),
      m_requestFactory([](const std::wstring& account, ManualResetEvent* cancel) {
          return PlatformGoodsPageRequest(account, cancel);
      })
{
    // A running request ends as soon as the user stops; the base only sets
    // the job's stop event.
    StopButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        m_cancel.Set();
        event.Skip();
    });
    // Closing the window must end a request in flight just as the stop button does; Skip lets the
    // base handle the event too.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        m_cancel.Set();
        event.Skip();
    });
}

CDownloadTBStockShortItemDlg::~CDownloadTBStockShortItemDlg()
{
    // RunJob uses members of this class, and these are destroyed before the base's destructor
    // runs, so the job is stopped here. The request is cancelled first so that it does not hold up
    // the stop.
    m_cancel.Set();
    Stop();
}

void CDownloadTBStockShortItemDlg::OnPrepare()
{
    SetTitle(L"下载进度");
}

int CDownloadTBStockShortItemDlg::RunJob()
{
    CGoodsDownload download(m_nick, FindUserStockDB, m_requestFactory(m_nick, &m_cancel), *this,
                            StopEvent());
    download.Run();
    // Adds to the count given to the constructor: a start of 3 and 2 from this run make 5.
    m_runningCount += download.RunningCount();
    return 0;
}

CInputTBStockCSVDataDlg::CInputTBStockCSVDataDlg(wxWindow* parent, ChosenFiles files,
                                                 std::wstring nick)
    : CProgressOutputDialog(parent, true), m_files(std::move(files)), m_nick(std::move(nick))
{
    SetTitle(L"下载进度");
    // The importer runs on the worker: its complaints go to the log, not
    // into message boxes.
    m_importer = std::make_unique<CImportCSVFileManage>(
        [this](const std::wstring& text) { AppendErrorLog(text); });
}

CInputTBStockCSVDataDlg::~CInputTBStockCSVDataDlg()
{
    Stop();
}

int CInputTBStockCSVDataDlg::RunJob()
{
    RunGoodsFileImport(m_files, *m_importer, *this, StopEvent());
    return 1;
}

int ChooseImportFiles(wxWindow* parent, ChosenFiles& files)
{
    wxFileDialog dialog(parent, L"导入csv文件", wxEmptyString, wxEmptyString,
                        L"csv文件(*.csv)|*.csv|所有文件(*.*)|*.*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (dialog.ShowModal() != wxID_OK)
        return 0;
    wxArrayString paths;
    dialog.GetPaths(paths);
    std::vector<std::wstring> chosen;
    for (const wxString& path : paths)
        chosen.push_back(path.ToStdWstring());
    // Reached only after OK, so a cancelled choice leaves the caller's files as they were.
    files = SplitChosenFiles(chosen);
    return static_cast<int>(files.names.size());
}
