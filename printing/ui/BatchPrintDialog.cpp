/*
 * Runs print jobs on a worker thread behind a window whose buttons start, pause and resume them.
 * Opening prepares, builds the controls, starts the worker and queues the row loading; a
 * successful load, Reprint and Resume each post a Start key, which DoWork turns into one
 * RunPrintJob call. The worker changes the window through calls sent or posted to the UI thread.
 * Shutdown sets the closing and pause events before it joins the worker, so that waits on them end
 * first.
 */
#include "printing/ui/BatchPrintDialog.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "ui/DReportCtrl.h"
#include "ui/DReportRows.h"
#include "ui/DStatusBar.h"
#include "ui/WidgetAnimations.h"

#include <exception>
#include <wx/button.h>
#include <wx/stattext.h>

CBatchPrintDialog::CBatchPrintDialog(wxWindow* parent)
    : CResizeDialog(parent, kDialogId, wxString::FromUTF8("打印任务栏")),
      m_link(CWindowLink::Create(this))
{
    // The handler does not skip the event, so the default close handling stays out and the close
    // box takes the same pause-first path as the Close button.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnPause(); }, kPauseId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnReprint(); }, kReprintId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnResume(); }, kResumeId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, kCloseId);
}

CBatchPrintDialog::~CBatchPrintDialog()
{
    // ShowModal and a derived destructor may have stopped the worker already, so StopWorker has to
    // bear repeated calls.
    StopWorker();
}

int CBatchPrintDialog::ShowModal()
{
    const int code = CResizeDialog::ShowModal();
    // The job belongs to the derived dialog, which the caller destroys next.
    StopWorker();
    return code;
}

void CBatchPrintDialog::StopWorker()
{
    // The order matters: m_closing makes a queued Start return at once, the pause reaches the
    // running job, and m_closingStop releases a worker that waits for the UI thread. Stop joins
    // last, because this thread is the very one the worker could be waiting for.
    m_closing.Set();
    RequestPause();
    m_closingStop.Set();
    Stop();
}

wxButton* CBatchPrintDialog::GetButton(int id) const
{
    return dynamic_cast<wxButton*>(FindWindow(id));
}

void CBatchPrintDialog::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    if (!Prepare()) {
        // The modal loop is not running yet during initialisation, so the end is queued until
        // there is a loop to end. On this path neither the controls nor the worker are created.
        CallAfter([this] { EndWithCode(wxID_CANCEL); });
        return;
    }
    CreateControls();
    // The idle state enables Resume as well, but before a first job there is nothing to continue,
    // so the next line turns it off until a job has ended without closing the dialog.
    SetRunningButtons(false);
    GetButton(kResumeId)->Disable();
    StartThread();
    // The rows load once the modal loop runs, so the window shows before
    // them; that is all a delay after opening would give, at every job's cost.
    CallAfter([this] { LoadAndStart(); });
}

void CBatchPrintDialog::CreateControls()
{
    SetClientSize(ConvertDialogToPixels(wxSize(373, 270)));
    const wxSize buttonSize = ConvertDialogToPixels(wxSize(64, 21));
    m_placeholder = new wxStaticText(this, kPlaceholderId, wxString());
    m_placeholder->Hide();

    m_grid = new CDReportCtrl;
    m_grid->SetRowNumberColumnOn(false);
    m_grid->SetTickColumnOn(false);
    m_grid->Create(
        wxRect(ConvertDialogToPixels(wxPoint(7, 7)), ConvertDialogToPixels(wxSize(358, 233))), this,
        kGridId);
    m_grid->UsePlainHeader();
    // Printed rows repaint the grid several times a second; fading
    // scrollbars would repaint it on every frame besides.
    KeepScrollbarsShown(*m_grid->GetRowsWindow());

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        const char* label;
    } left[] = {{kPauseId, "暂停打印"}, {kReprintId, "重新打印"}, {kResumeId, "继续打印"}};
    for (const auto& button : left)
        buttons->Add(new wxButton(this, button.id, wxString::FromUTF8(button.label),
                                  wxDefaultPosition, buttonSize),
                     0, wxRIGHT, ConvertDialogToPixels(wxSize(9, 0)).x);
    buttons->AddStretchSpacer();
    buttons->Add(
        new wxButton(this, kCloseId, wxString::FromUTF8("关闭"), wxDefaultPosition, buttonSize));

    // The grid follows all four edges, the buttons their bottom corners.
    const int border = ConvertDialogToPixels(wxSize(7, 0)).x;
    ContentSizer()->Add(m_grid, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    ContentSizer()->Add(buttons, 0, wxEXPAND | wxALL, border);

    m_statusBar = new CDStatusBar(this, CDStatusBar::kId, wxSTB_DEFAULT_STYLE);
    const int widths[] = {-1};
    m_statusBar->SetFieldsCount(1, widths);
    m_statusBar->SetMinHeight(20);
    AddControlBar(m_statusBar, wxBOTTOM);
    Layout();
}

void CBatchPrintDialog::SetRunningButtons(bool running)
{
    GetButton(kPauseId)->Enable(running);
    GetButton(kResumeId)->Enable(!running);
    GetButton(kReprintId)->Enable(!running);
}

void CBatchPrintDialog::LoadAndStart()
{
    if (m_closing.IsSet())
        return;
    // A zero from LoadRows leaves the window open with no job queued; Reprint can still start one.
    if (LoadRows())
        PostJob(WorkKey::Start, 0);
}

void CBatchPrintDialog::RequestPause()
{
    // The event is set before the hook runs, so a job that OnPauseRequested wakes already finds
    // the pause requested.
    m_pause.Set();
    OnPauseRequested();
}

void CBatchPrintDialog::OnPause()
{
    RequestPause();
}

void CBatchPrintDialog::OnReprint()
{
    PostJob(WorkKey::Start, 0);
}

void CBatchPrintDialog::OnResume()
{
    PostJob(WorkKey::Start, 1);
}

void CBatchPrintDialog::OnCancel()
{
    // During a job this only asks for the pause and keeps the window; the user closes again once
    // the job has ended.
    if (m_jobState.load() == Running) {
        RequestPause();
        return;
    }
    EndWithCode(wxID_CANCEL);
}

void CBatchPrintDialog::EndWithCode(int code)
{
    SetReturnCode(code);
    if (IsModal())
        EndModal(code);
    else if (IsShown())
        Hide();
}

bool CBatchPrintDialog::RunOnWindow(std::function<void(CBatchPrintDialog&)> call)
{
    std::optional<long> done = SendToWindow(
        m_link,
        [call = std::move(call)](wxWindow& window) {
            call(static_cast<CBatchPrintDialog&>(window));
            return 1L;
        },
        &m_closingStop);
    // The lambda's 1 marks a call that ran; an empty optional becomes 0 and so false.
    return done.value_or(0) == 1;
}

void CBatchPrintDialog::SetStatusText(const std::wstring& text)
{
    // The status bar is still null when Prepare runs, so a text set that early is dropped.
    if (m_statusBar)
        m_statusBar->SetPaneTextFromAnyThread(0, text, &m_closingStop);
}

void CBatchPrintDialog::DoWork(std::uintptr_t key, std::uint32_t bytes, void*)
{
    if (key != WorkKey::Start || m_closing.IsSet())
        return;
    // A pause asked for during an earlier job must not stop this one; one asked
    // for once the buttons show the job running must: reset before they do.
    m_pause.Reset();
    m_jobState.exchange(Running);
    RunOnWindow([](CBatchPrintDialog& dialog) { dialog.SetRunningButtons(true); });
    // The result stays 0 when RunPrintJob throws, which sends an exception down the failure path
    // below.
    int result = 0;
    try {
        // The byte count of the posted key carries the resume flag: 0 from the first job and
        // Reprint, 1 from Resume.
        result = RunPrintJob(bytes != 0 ? 1 : 0);
    } catch (const std::exception& error) {
        LogError("batch print job failed: %s", error.what());
        SetStatusText(L"打印出错：" + Utf8ToWide(error.what()));
    } catch (...) {
        LogError("batch print job failed with an unknown error");
        SetStatusText(L"打印出错");
    }
    // A result of 1 with a pause requested keeps the dialog open, just like a failure, so the user
    // can resume. The successful end is posted rather than sent: ending the loop makes ShowModal
    // join this worker, which should not be waiting for the UI thread at that time.
    if (result && !m_pause.Wait(std::chrono::milliseconds(1)))
        PostToWindow(m_link, [](wxWindow& window) {
            auto& dialog = static_cast<CBatchPrintDialog&>(window);
            dialog.EndWithCode(wxID_OK);
        });
    else
        RunOnWindow([](CBatchPrintDialog& dialog) { dialog.SetRunningButtons(false); });
    m_jobState.exchange(Finished);
    ++m_jobsFinished;
}
