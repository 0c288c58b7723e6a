/*
 * Runs a scan window whose UI thread collects texts and whose worker handles them. Enter reaches
 * SubmitInput, which checks the text against m_rule and posts a heap copy; DoWork takes that copy
 * over and passes it to ProcessScanItem with a callback to the virtual ProcessInput. Outcomes come
 * back through ShowStatus, ShowMessage and AddResultRow, which hand the control updates to the UI
 * thread. m_closing ties both sides together: once it is set the worker's waits give up, so it has
 * to be set before the worker is joined.
 */
#include "shipping/ui/ScanInputTextDialog.h"

#include "shipping/LogReportRecord.h"
#include "ui/DReportCtrl.h"
#include "ui/DStatusBar.h"

#include <memory>
#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace {

constexpr int kStatusPaneWidth = 200;

class CLogReportCtrl : public CDReportCtrl {
public:
    // The rows carry no tick box: without this the columns would read the
    // item after their own.
    CLogReportCtrl() { SetTickColumnOn(false); }

    void CreateColumns(int first) override
    {
        const struct {
            const wchar_t* caption;
            int width;
        } columns[] = {{L"任务ID", 60},  {L"录入内容", 120}, {L"操作结果", 80}, {L"快递单号", 120},
                       {L"包裹号", 160}, {L"收货人", 80},    {L"电话", 80},     {L"操作时间", 120}};
        // Columns take consecutive item indexes from first: with first 0, "任务ID" is item 0 and
        // "操作时间" is item 7.
        int item = first;
        for (const auto& column : columns)
            AddColumn(std::make_unique<CDReportColumn>(item++, column.caption, column.width,
                                                       /*autoSize=*/false, -1,
                                                       /*sortable=*/false));
        UsePlainHeader();
    }
};

} // namespace

CScanInputTextDialog::CScanInputTextDialog(wxWindow* parent, std::wstring title)
    : CResizeDialog(parent, wxID_ANY, L"扫描窗口"), m_title(std::move(title)),
      m_link(CWindowLink::Create(this))
{
    // Before the base's Escape handler: Enter submits from anywhere in the window.
    Bind(wxEVT_CHAR_HOOK, &CScanInputTextDialog::OnCharHook, this);
}

CScanInputTextDialog::~CScanInputTextDialog()
{
    EndWorker();
}

// The order matters: the worker may be waiting for the UI thread, which is the thread that joins
// it here. Setting m_closing first releases that wait; joining first could leave both threads
// waiting for each other.
void CScanInputTextDialog::EndWorker()
{
    m_closing.Set();
    Stop();
}

void CScanInputTextDialog::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    SetTitle(wxString(m_title));
    m_prompt = new wxStaticText(this, kPromptId, wxString(m_promptText), wxDefaultPosition,
                                wxSize(80, -1), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_input = new wxTextCtrl(this, kInputId, wxEmptyString, wxDefaultPosition, wxSize(200, -1));
    m_message = new wxTextCtrl(this, kMessageId, wxEmptyString, wxDefaultPosition, wxSize(280, 300),
                               wxTE_MULTILINE | wxTE_READONLY);
    // Stays hidden; only its 560 by 300 size is used, as the grid's first rectangle before the
    // sizer places it.
    m_frame = new wxWindow(this, kFrameId, wxDefaultPosition, wxSize(560, 300));
    m_frame->Hide();
    auto* grid = new CLogReportCtrl;
    grid->Create(wxRect(wxPoint(0, 0), m_frame->GetSize()), this, kGridId);
    m_grid = grid;

    // The left third holds the input and the messages, the grid the rest.
    auto* inputRow = new wxBoxSizer(wxHORIZONTAL);
    inputRow->Add(m_prompt, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    inputRow->Add(m_input, 1, wxEXPAND);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(inputRow, 0, wxEXPAND | wxALL, 4);
    left->Add(m_message, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 1, wxEXPAND);
    row->Add(m_grid, 2, wxEXPAND | wxALL, 4);
    ContentSizer()->Add(row, 1, wxEXPAND);

    m_statusBar = new CDStatusBar(this);
    const int widths[] = {-1};
    m_statusBar->SetFieldsCount(1, widths);
    m_statusBar->SetMinSize(wxSize(kStatusPaneWidth, -1));
    AddControlBar(m_statusBar, wxBOTTOM);
    SetSize(wxSize(900, 420));
    Layout();
    RepositionControlBars();
    // Started after the controls are built, because the worker's view calls use the status bar,
    // the message box and the grid.
    StartThread();
    m_input->SetFocus();
}

int CScanInputTextDialog::ShowModal()
{
    Show();
    int code = GetReturnCode();
    // EndModal may already have run while the window was being shown. The loop is then skipped and
    // the code it stored is returned.
    if (!m_closing.IsSet()) {
        // Every other window is disabled while this one runs; those opened
        // from it later stay usable.
        wxWindowDisabler disabler(this);
        wxGUIEventLoop loop;
        // EndModal and IsModal recognise a running loop by this pointer, so it is cleared as soon
        // as the loop returns.
        m_loop = &loop;
        code = loop.Run();
        m_loop = nullptr;
    }
    Hide();
    EndWorker();
    return code;
}

void CScanInputTextDialog::EndModal(int code)
{
    SetReturnCode(code);
    // Set before the loop is asked to exit, so a worker waiting on the window is released at once
    // and queued texts are dropped.
    m_closing.Set();
    if (m_loop)
        m_loop->ScheduleExit(code);
    else
        Hide();
}

bool CScanInputTextDialog::IsModal() const
{
    return m_loop != nullptr;
}

void CScanInputTextDialog::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // The event is not skipped, so Enter never reaches the focused control. Selecting the whole
    // text lets the next scan overwrite it.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        SubmitInput();
        m_input->SetFocus();
        m_input->SelectAll();
        m_input->ShowPosition(m_input->GetLastPosition());
        return;
    }
    // Swallowed without Skip, so Escape does not close the window in the middle of a scan series.
    if (key == WXK_ESCAPE)
        return;
    event.Skip();
}

void CScanInputTextDialog::SubmitInput()
{
    const std::wstring text = m_input->GetValue().ToStdWstring();
    switch (m_rule.Check(text)) {
    case CScanSubmitRule::Submit::Empty:
        SetMessageText(kScanEmptyText);
        return;
    case CScanSubmitRule::Submit::Repeated:
        SetMessageText(kScanRepeatedText);
        return;
    case CScanSubmitRule::Submit::Queue:
        break;
    }
    m_statusBar->SetStatusText(wxString(L"录入信息:" + text), 0);
    // Counted before posting: the worker may take the job at once, and its decrement would
    // otherwise bring the count to -1. The posted string belongs to the job until DoWork wraps it
    // in a unique_ptr.
    ++m_pending;
    PostJob(WorkKey::Start, 0, new std::wstring(text));
}

void CScanInputTextDialog::DoWork(std::uintptr_t key, std::uint32_t, void* overlapped)
{
    if (key != WorkKey::Start)
        return;
    // Ownership and the count are settled before the closing check, so a dropped text is also
    // freed and no longer counted as pending.
    std::unique_ptr<std::wstring> text(static_cast<std::wstring*>(overlapped));
    --m_pending;
    // Texts still queued when the window ends are dropped, never acted on.
    if (!text || m_closing.IsSet())
        return;
    ProcessScanItem(*this, m_rule, *text,
                    [this](const std::wstring& item) { return ProcessInput(item) != 0; });
}

void CScanInputTextDialog::ShowStatus(const std::wstring& text)
{
    m_statusBar->SetPaneTextFromAnyThread(0, text, &m_closing);
}

void CScanInputTextDialog::SetMessageText(const std::wstring& text)
{
    m_message->ChangeValue(wxString(text));
}

void CScanInputTextDialog::ShowMessage(const std::wstring& text)
{
    // The text is captured by copy, so the UI call does not depend on the worker's string if
    // m_closing ends the wait early.
    SendToWindow(
        m_link,
        [text](wxWindow& window) {
            static_cast<CScanInputTextDialog&>(window).SetMessageText(text);
            return 1L;
        },
        &m_closing);
}

void CScanInputTextDialog::AddResultRow(const ScanResultRow& row)
{
    SendToWindow(
        m_link,
        [row](wxWindow& window) {
            CDReportCtrl* grid = static_cast<CScanInputTextDialog&>(window).Grid();
            grid->AddRecord(std::make_unique<CLogReportRecord>(row));
            grid->PopulateAppended();
            return 1L;
        },
        &m_closing);
}
