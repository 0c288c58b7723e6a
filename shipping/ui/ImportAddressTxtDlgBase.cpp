/*
 * Runs two worker jobs behind one dialog: loading receivers from a text file, then a derived
 * class's task over them. A button handler checks m_runState, moves it on, resets m_stop and posts
 * the job; DoWork dispatches it and the job sets the next state when it ends. The worker reaches
 * widgets and records through RunOnWindow, which waits, or through posted calls, which do not. Log
 * text collects in m_pendingLog under m_logMutex until a short timer lets Redraw show it.
 */
#include "shipping/ui/ImportAddressTxtDlgBase.h"

#include "common/ImportMessages.h"
#include "common/TextConversion.h"
#include "shipping/ui/AddressReportCtrl.h"
#include "shipping/ui/ImportFileDialog.h"
#include "ui/DReportRows.h"
#include "ui/LogTextFont.h"

#include <exception>
#include <memory>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

namespace {

// Used again by OnImportFile, because a finished run leaves the button reading "关闭".
constexpr const wchar_t* kStartText = L"开始补单";

// The log box shows line breaks as LF only.
wxString LogText(const std::wstring& text)
{
    // For example, "a\r\nb\r\n" is shown as "a\nb\n".
    std::wstring shown;
    shown.reserve(text.size());
    for (wchar_t c : text)
        if (c != L'\r')
            shown += c;
    return wxString(shown);
}

} // namespace

CImportAddressTxtDlgBase::CImportAddressTxtDlgBase(wxWindow* parent)
    : CDReportDlgBase(parent, kDialogId, L"导入补单信息"), m_link(CWindowLink::Create(this)),
      m_parse(VendorAddressParser())
{
    // These defaults stay in place until the setters replace them.
    m_showMessage = [this](const std::wstring& text, long icon) {
        wxMessageBox(text, GetTitle(), wxOK | icon, this);
    };
    m_chooseFile = [this] { return ChooseImportFile(this); };
}

CImportAddressTxtDlgBase::~CImportAddressTxtDlgBase()
{
    // DoWork uses this class's members: the worker ends before they do.
    m_stop.Set();
    m_close.Set();
    Stop();
}

void CImportAddressTxtDlgBase::EndModal(int code)
{
    // Both events are set before the base closes the dialog: m_stop ends the work between rows or
    // lines, and m_close ends calls that are still in flight.
    m_stop.Set();
    m_close.Set();
    CDReportDlgBase::EndModal(code);
}

bool CImportAddressTxtDlgBase::Destroy()
{
    // Covers a dialog that is destroyed without passing through EndModal.
    m_stop.Set();
    m_close.Set();
    return CDReportDlgBase::Destroy();
}

void CImportAddressTxtDlgBase::OnInitDialog()
{
    SetSize(900, 600);
    SetMinSize(wxSize(640, 420));
    wxSizer* content = ContentSizer();

    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_path = new wxTextCtrl(this, kPathId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_READONLY);
    m_formatNote = new wxStaticText(this, kFormatNoteId, L"导入文件格式：一行一条收件信息记录");
    m_import = new wxButton(this, kImportId, L"导入文件");
    m_start = new wxButton(this, kStartId, kStartText);
    // Stays disabled until a load has accepted at least one receiver.
    m_start->Disable();
    fileRow->Add(m_path, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    fileRow->Add(m_formatNote, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    fileRow->Add(m_import, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    fileRow->Add(m_start, 0, wxALIGN_CENTER_VERTICAL);
    content->Add(fileRow, 0, wxEXPAND | wxALL, 6);

    m_list = new CAddressReportCtrl;
    m_list->SetTickColumnOn(false);
    m_list->Create(wxRect(0, 0, 860, 280), this, kGridId);
    m_list->SetMultilineView(true);
    // The list has proportion 0 and the log below has 1, so extra window height goes to the log.
    content->Add(m_list, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    SetReplacementGrid(m_list);

    m_log = new wxTextCtrl(this, kLogId, wxEmptyString, wxDefaultPosition, wxSize(-1, 160),
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
    m_log->SetDefaultStyle(wxTextAttr(wxNullColour, wxNullColour, LogTextFont()));
    content->Add(m_log, 1, wxEXPAND | wxALL, 6);

    m_start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStartStop(); });
    m_import->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnImportFile(); });
    m_redrawTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Redraw(); });

    CDReportDlgBase::OnInitDialog();
    Layout();
    ClearLog();
    m_runState = kIdle;
}

// The pointers are borrowed from the list, which keeps ownership, so they must not be held across
// a reset of its content. The cast relies on the list holding CImportAddressRecord objects only.
std::vector<CImportAddressRecord*> CImportAddressTxtDlgBase::Records() const
{
    std::vector<CImportAddressRecord*> records;
    for (const auto& record : m_list->GetCore().GetRecords())
        records.push_back(static_cast<CImportAddressRecord*>(record.get()));
    return records;
}

void CImportAddressTxtDlgBase::ClearLog()
{
    {
        // Queued text is dropped as well as shown text, otherwise lines from the previous job
        // would appear in the cleared box at the next redraw.
        std::lock_guard lock(m_logMutex);
        m_pendingLog.clear();
    }
    // The box does not exist before OnInitDialog has run.
    if (m_log)
        m_log->Clear();
}

void CImportAddressTxtDlgBase::FlushLog()
{
    // The pending timer is cancelled because this redraw already shows what it was waiting for.
    m_redrawTimer.Stop();
    Redraw();
}

void CImportAddressTxtDlgBase::AppendLog(const std::wstring& text)
{
    // Lines queue up and are shown together a moment later: the worker never
    // waits for the log, and a fast run does not redraw it line by line.
    {
        std::lock_guard lock(m_logMutex);
        m_pendingLog += text;
        // The flag means a redraw is already on its way and will pick this text up. Three lines
        // appended before that redraw therefore cost one posted call, not three.
        if (m_logDoorbell)
            return;
        m_logDoorbell = true;
    }
    if (wxThread::IsMain()) {
        ScheduleRedraw();
        return;
    }
    // wxTimer must be started on the UI thread, so a worker posts the request instead of starting
    // the timer itself.
    PostToWindow(m_link, [](wxWindow& window) {
        static_cast<CImportAddressTxtDlgBase&>(window).ScheduleRedraw();
    });
}

void CImportAddressTxtDlgBase::ScheduleRedraw()
{
    // A running timer is not restarted, or a steady stream of lines would keep pushing the redraw
    // back. Requests at 0 and 60 ms are both served by the timer due at 100 ms.
    if (!m_redrawTimer.IsRunning())
        m_redrawTimer.StartOnce(kRedrawDelayMs);
}

void CImportAddressTxtDlgBase::RedrawListSoon()
{
    // Set and cleared on the UI thread only, so unlike the log queue it needs no lock.
    m_listChanged = true;
    ScheduleRedraw();
}

void CImportAddressTxtDlgBase::Redraw()
{
    std::wstring text;
    {
        std::lock_guard lock(m_logMutex);
        text.swap(m_pendingLog);
        // Cleared under the same lock as the swap: a line appended after this point finds the flag
        // down and asks for a redraw of its own, so no text is left waiting.
        m_logDoorbell = false;
    }
    if (!text.empty()) {
        m_log->SetInsertionPointEnd();
        m_log->AppendText(LogText(text));
    }
    if (m_listChanged)
        m_list->GetRowsWindow()->Refresh();
    m_listChanged = false;
}

void CImportAddressTxtDlgBase::ShowBox(const std::wstring& text, long icon)
{
    if (m_showMessage)
        m_showMessage(text, icon);
}

void CImportAddressTxtDlgBase::ShowBoxFromWorker(const std::wstring& text, long icon)
{
    RunOnWindow([text, icon](CImportAddressTxtDlgBase& dialog) { dialog.ShowBox(text, icon); });
}

bool CImportAddressTxtDlgBase::RunOnWindow(std::function<void(CImportAddressTxtDlgBase&)> call)
{
    return SendToWindow(
               m_link,
               [call = std::move(call)](wxWindow& window) {
                   call(static_cast<CImportAddressTxtDlgBase&>(window));
                   // The value itself carries nothing; has_value() below only tells whether the
                   // call ran.
                   return 1L;
               },
               &CancelEvent())
        .has_value();
}

bool CImportAddressTxtDlgBase::ReadRow(size_t position, RowSnapshot& row)
{
    // Shared: a call abandoned when the dialog closes may still run later.
    auto read = std::make_shared<RowSnapshot>();
    // The snapshot is taken in one call on the UI thread, so its fields belong together. A
    // position past the end leaves the snapshot at its defaults and still returns true; false
    // means the call did not run.
    const bool ran = RunOnWindow([read, position](CImportAddressTxtDlgBase& dialog) {
        const std::vector<CImportAddressRecord*> records = dialog.Records();
        if (position >= records.size())
            return;
        read->record = records[position];
        read->waiting = read->record->import_state == CImportAddressRecord::kWaiting;
        read->orderNo = read->record->order_no;
        read->receiver = read->record->Receiver();
    });
    if (ran)
        row = *read;
    return ran;
}

void CImportAddressTxtDlgBase::MarkRow(size_t position, CImportAddressRecord* record, bool stored,
                                       const std::wstring& text, std::function<void()> done)
{
    // Captured by value, since an abandoned call may run after this function has returned.
    RunOnWindow([=](CImportAddressTxtDlgBase& dialog) {
        const std::vector<CImportAddressRecord*> records = dialog.Records();
        // The pointer is compared before it is used: if the list changed since the row was read,
        // the position may hold another record and the result is dropped.
        if (position >= records.size() || records[position] != record)
            return;
        if (stored) {
            record->MarkDone(text);
            if (done)
                done();
            // Only the row's cells are drawn again.
            dialog.RedrawListSoon();
        } else {
            record->MarkFailed(text);
            // The failure text can change how tall the row is, so the heights are worked out again
            // rather than only the cells repainted.
            dialog.m_list->GetRowsWindow()->HeightsChanged();
        }
    });
}

void CImportAddressTxtDlgBase::OnImportFile()
{
    const int state = m_runState.load();
    if (state == kLoading) {
        // The running load ends after its current line.
        m_stop.Set();
        ShowBox(L"正在读取文件加载数据，请稍后重试", wxICON_INFORMATION);
        return;
    }
    if (state == kRunning) {
        ShowBox(L"正在处理数据，请耐心等待。。。。", wxICON_INFORMATION);
        return;
    }
    const std::wstring path = m_chooseFile ? m_chooseFile() : std::wstring();
    if (path.empty())
        return;
    m_path->SetValue(path);
    m_start->SetLabel(kStartText);
    m_start->Disable();
    // The old records, log and button label go before the new load starts, so results of an
    // earlier run never mix with the new file's rows.
    m_list->ResetContent();
    ClearLog();
    m_filePath = path;
    // Set here, not only on the worker, so a second click before the job
    // starts is answered too.
    m_runState = kLoading;
    // Reset before the job is posted: a stop left over from an earlier load or run would otherwise
    // end this one at once. m_filePath is likewise written before the worker can read it.
    m_stop.Reset();
    PostJob(WorkKey::Job258);
}

void CImportAddressTxtDlgBase::OnStartStop()
{
    // One button serves three purposes by state: it stops a running task, closes the dialog after
    // one, and otherwise starts the task.
    const int state = m_runState.load();
    if (state == kRunning) {
        // The label and state are left alone here; FinishRun changes them once the worker has
        // really ended.
        m_stop.Set();
        return;
    }
    if (state == kFinished || state == kReadyToClose) {
        EndModal(wxID_OK);
        return;
    }
    if (state == kLoading)
        return;
    // A cell still open for editing keeps what was typed.
    m_list->EndEdit(true);
    m_start->SetLabel(L"停止");
    ClearLog();
    // The state changes before the job is posted, so a second click asks for a stop instead of
    // posting the task twice.
    m_runState = kRunning;
    m_stop.Reset();
    PostJob(WorkKey::Job259);
}

void CImportAddressTxtDlgBase::DoWork(std::uintptr_t key, std::uint32_t, void*)
{
    try {
        if (key == WorkKey::Job258)
            LoadFile();
        else if (key == WorkKey::Job259)
            RunTask();
    } catch (const std::exception& error) {
        // An exception must not leave the state at kLoading or kRunning, where further imports are
        // refused. A failed load therefore moves to kLoaded, and a failed task goes through
        // FinishRun like a completed one.
        ShowBoxFromWorker(Utf8ToWide(error.what()), wxICON_ERROR);
        if (key == WorkKey::Job258)
            m_runState = kLoaded;
        else if (key == WorkKey::Job259)
            FinishRun();
    }
}

bool CImportAddressTxtDlgBase::AddRecord(std::unique_ptr<CImportAddressRecord> record)
{
    // Not waited for: the next line is parsed while the list takes this one.
    return PostRecord(std::move(record));
}

void CImportAddressTxtDlgBase::LoadFile()
{
    m_runState = kLoading;
    const AddressImportTools tools{m_parse, &SupplementOrderNumbers(), &m_close};
    const int accepted = LoadAddressFile(m_filePath, *this, m_stop, tools);
    // A negative count means the file could not be opened, and zero that no line was accepted.
    // Both skip filling the grid and leave the start button disabled, though the log is still
    // flushed.
    if (accepted < 0)
        ShowBoxFromWorker(OpenFileFailedMessage(m_filePath), wxICON_INFORMATION);
    if (accepted > 0)
        PopulateGrid();
    RunOnWindow([accepted](CImportAddressTxtDlgBase& dialog) {
        dialog.FlushLog();
        if (accepted > 0)
            dialog.m_start->Enable();
    });
    m_runState = kLoaded;
}

void CImportAddressTxtDlgBase::RunTask()
{
    // An exception in one hook skips the remaining ones, and DoWork then calls FinishRun in their
    // place.
    BeforeProcessRecords();
    ProcessRecords();
    AfterProcessRecords();
    FinishRun();
}

void CImportAddressTxtDlgBase::FinishRun()
{
    // Set before the label changes, so a click in between already closes the dialog instead of
    // requesting a stop.
    m_runState = kFinished;
    RunOnWindow([](CImportAddressTxtDlgBase& dialog) {
        dialog.FlushLog();
        dialog.m_start->SetLabel(L"关闭");
    });
    m_runState = kReadyToClose;
}
