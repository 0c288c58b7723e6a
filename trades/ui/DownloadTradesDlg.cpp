/*
 * Lets the user pick shops, a status and a time range, then downloads the matching trades on a
 * worker thread. OnStartStop copies the controls into m_request and posts the job; DoWork reads
 * that copy and posts OnJobEnded back to the window. m_state decides what a button press means.
 * Log lines from either thread pass through m_pending, and DrainLog writes them to the text
 * control on the UI thread.
 */
#include "trades/ui/DownloadTradesDlg.h"

#include "ui/LogTextFont.h"

#include <cstdio>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/thread.h>

namespace {

// Five days of 86400 seconds: the custom range opens at the current time minus this.
constexpr int64_t kCustomStartBackSeconds = 432000;

wxDateTime DateTimeOf(TimeValue time)
{
    return wxDateTime(static_cast<time_t>(time));
}

} // namespace

CDownloadTradesDlg::CDownloadTradesDlg(wxWindow* parent, const PlatformCallContext& context,
                                       PlatformClock now, ShopSource shops)
    : CResizeDialog(parent, kDialogId, wxString(L"下载订单信息（只能下载最近三个月内的订单）")),
      m_context(context), m_now(std::move(now)), m_shopSource(std::move(shops)),
      m_link(CWindowLink::Create(this))
{
    InstallUiStopPump();
    // The controls come first because the progress object takes the gauge, and the downloader in
    // turn takes the progress object.
    CreateControls();
    m_progress = std::make_unique<CGaugeProgress>(m_progressBar);
    m_downloader =
        std::make_unique<CTradeDownloader>(m_sink, *m_progress, m_stop, m_context, m_now);
    m_startStop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStartStop(); });
    // The worker is stopped before the close goes on; Skip then lets the normal close handling
    // run.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        StopJob();
        event.Skip();
    });
}

CDownloadTradesDlg::~CDownloadTradesDlg()
{
    // Covers a dialog destroyed without a close event; after a normal close this is a second call.
    StopJob();
}

void CDownloadTradesDlg::StopJob()
{
    // The event goes first: Stop waits for the worker, and a running download has to be told to
    // end.
    m_stop.Set();
    Stop();
}

void CDownloadTradesDlg::CreateControls()
{
    const auto label = [this](const wchar_t* text) {
        return new wxStaticText(this, wxID_ANY, wxString(text));
    };
    m_shopBox = new wxChoice(this, kShopBoxId);
    m_statusBox = new wxChoice(this, kStatusBoxId);
    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    boxes->Add(label(L"淘宝店铺："), 0, wxALIGN_CENTER_VERTICAL);
    boxes->Add(m_shopBox, 1, wxRIGHT, 10);
    boxes->Add(label(L"订单状态："), 0, wxALIGN_CENTER_VERTICAL);
    boxes->Add(m_statusBox, 1);

    auto* range = new wxStaticBoxSizer(wxVERTICAL, this, wxString(L"订单创建时间范围"));
    auto* radios = new wxGridSizer(4, 4, 8);
    // The loop index is at once the RangePreset value, the array position and the offset of the
    // control id. wxRB_GROUP on the first button starts the group, so choosing one preset clears
    // the others.
    for (int i = 0; i < kRangePresetCount; ++i) {
        m_presets[i] = new wxRadioButton(range->GetStaticBox(), kFirstPresetId + i,
                                         RangePresetText(static_cast<RangePreset>(i)),
                                         wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radios->Add(m_presets[i]);
    }
    range->Add(radios, 0, wxALL, 4);
    wxWindow* box = range->GetStaticBox();
    m_startDate = new wxDatePickerCtrl(box, kStartDateId);
    m_startTime = new wxTimePickerCtrl(box, kStartTimeId);
    m_endDate = new wxDatePickerCtrl(box, kEndDateId);
    m_endTime = new wxTimePickerCtrl(box, kEndTimeId);
    auto* custom = new wxBoxSizer(wxHORIZONTAL);
    custom->Add(m_startDate);
    custom->Add(m_startTime, 0, wxLEFT, 4);
    custom->Add(new wxStaticText(box, wxID_ANY, wxString(L"至")), 0,
                wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
    custom->Add(m_endDate);
    custom->Add(m_endTime, 0, wxLEFT, 4);
    range->Add(custom, 0, wxALL, 4);

    m_progressBar = new wxGauge(this, kProgressBarId, 100);
    m_startStop = new wxButton(this, kStartStopId, wxString(L"开始下载"));
    auto* run = new wxBoxSizer(wxHORIZONTAL);
    // The bar hidden while idle keeps its room: the button stays in place
    // between "开始下载" and "停止下载".
    run->Add(m_progressBar, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxRESERVE_SPACE_EVEN_IF_HIDDEN,
             8);
    run->Add(m_startStop, 0);

    m_log = new wxTextCtrl(this, kLogId, wxString(), wxDefaultPosition, wxSize(560, 260),
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);

    const int margin = 8;
    ContentSizer()->Add(boxes, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    ContentSizer()->Add(range, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    ContentSizer()->Add(run, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    ContentSizer()->Add(m_log, 1, wxEXPAND | wxALL, margin);
    ContentSizer()->SetSizeHints(this);
}

void CDownloadTradesDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    m_log->SetDefaultStyle(wxTextAttr(wxNullColour, wxNullColour, LogTextFont()));
    m_progressBar->SetValue(0);
    m_progressBar->Hide();
    m_state = 0;

    const std::vector<std::wstring> shops = m_shopSource();
    // The entry for all shops exists only with two or more shops. m_allShops records this, because
    // position 0 is otherwise the first shop itself.
    m_allShops = shops.size() > 1;
    if (m_allShops)
        m_shopBox->Append(wxString(L"全部"));
    for (const std::wstring& nick : shops)
        m_shopBox->Append(wxString(nick));
    if (m_shopBox->GetCount() > 0)
        m_shopBox->SetSelection(0);

    for (const TradeStatusChoice& choice : DownloadStatusChoices())
        m_statusBox->Append(wxString(choice.text));
    m_statusBox->SetSelection(kDefaultStatusChoice);

    // The custom range's defaults are on the local clock, as the pickers show it.
    m_presets[static_cast<int>(RangePreset::Custom)]->SetValue(true);
    const TimeValue local = CurrentTime();
    m_endDate->SetValue(DateTimeOf(local));
    m_endTime->SetValue(DateTimeOf(local));
    m_startDate->SetValue(DateTimeOf(local - kCustomStartBackSeconds));
    m_startTime->SetValue(DateTimeOf(local - kCustomStartBackSeconds));
    Layout();

    // Started last, when the controls are filled. The thread then waits for a job posted by the
    // button.
    if (!StartThread())
        AppendLine(L"无法启动下载线程\r\n");
}

std::wstring CDownloadTradesDlg::PickedTime(wxDatePickerCtrl* date, wxTimePickerCtrl* time) const
{
    // The date comes from one picker and the time of day from the other. wxDateTime counts months
    // from 0, so January needs the added 1: 5 January at 08:03:09 gives month "01" and time
    // "08:03:09". The fixed form takes 19 characters, which the buffer holds with its terminator.
    const wxDateTime day = date->GetValue();
    int hour = 0, minute = 0, second = 0;
    time->GetTime(&hour, &minute, &second);
    wchar_t text[32];
    std::swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d:%02d", day.GetYear(),
                  static_cast<int>(day.GetMonth()) + 1, day.GetDay(), hour, minute, second);
    return text;
}

CDownloadTradesDlg::Request CDownloadTradesDlg::ReadRequest() const
{
    Request request;
    const int shop = m_shopBox->GetSelection();
    // The shop list is asked for again here, so it may differ from the one shown. With nothing
    // selected the list stays empty, and DoWork answers that with a message.
    if (m_allShops && shop == 0)
        request.shops = m_shopSource();
    else if (shop != wxNOT_FOUND)
        request.shops.push_back(m_shopBox->GetString(shop).ToStdWstring());

    RangePreset preset = RangePreset::Custom;
    for (int i = 0; i < kRangePresetCount; ++i)
        if (m_presets[i]->GetValue())
            preset = static_cast<RangePreset>(i);
    std::wstring start, end;
    if (preset == RangePreset::Custom) {
        start = PickedTime(m_startDate, m_startTime);
        end = PickedTime(m_endDate, m_endTime);
    } else {
        // One reading of the clock serves both ends, so start and end belong to the same moment.
        // Presets use m_now, while a custom range uses what the pickers show.
        const TimeValue now = m_now();
        start = RangePresetStart(preset, now);
        end = FormatTime(now);
    }
    request.query = MakeRangeQuery(m_statusBox->GetSelection(), start, end);
    return request;
}

void CDownloadTradesDlg::OnStartStop()
{
    int idle = 0;
    // The exchange succeeds only from 0, so a press while a job is running or stopping cannot
    // overwrite m_request under the worker.
    if (m_state.compare_exchange_strong(idle, 1)) {
        m_request = ReadRequest();
        // A stop from the previous run would still be set and would end this one at once. It has
        // to be cleared before the job is posted.
        m_stop.Reset();
        m_progress->Reset();
        m_progressBar->SetValue(0);
        m_progressBar->Show();
        m_log->Clear();
        AppendLine(L"开始下载订单\r\n");
        // Posted after the request is complete, since the worker may read it immediately. Even a
        // job that ends at once cannot have its label overwritten below: OnJobEnded is posted to
        // the window and runs after this handler returns.
        PostJob(WorkKey::Start);
        m_startStop->SetLabel(wxString(L"停止下载"));
        return;
    }
    int running = 1;
    // Moves 1 to 2 and signals the downloader. A further press finds 2, fails both exchanges and
    // does nothing until OnJobEnded restores 0.
    if (m_state.compare_exchange_strong(running, 2))
        m_stop.Set();
}

void CDownloadTradesDlg::DoWork(std::uintptr_t key, std::uint32_t, void*)
{
    if (key != WorkKey::Start)
        return;
    if (m_request.shops.empty()) {
        AppendLine(L"请选择要下载的店铺信息\r\n");
    } else {
        const auto body = [this] {
            return m_downloader->RunRange(m_request.shops, m_request.query);
        };
        // An exception ends the job with a line of its own instead of leaving the thread, so the
        // post below is still reached and the button becomes usable again.
        if (!RunCatchingAll(body, "trade range download"))
            AppendLine(L"退出：任务异常中止\r\n");
        // State 1 means that no stop was pressed; 2 means that one was, even if it came as the
        // download was finishing.
        AppendLine(m_state.load() == 1 ? L"完成订单下载\r\n" : L"订单下载任务被取消\r\n");
    }
    // Posted on both paths, including the one without shops: without it the state would stay at 1
    // and no new download could start.
    PostToWindow(m_link,
                 [](wxWindow& window) { static_cast<CDownloadTradesDlg&>(window).OnJobEnded(); });
}

void CDownloadTradesDlg::OnJobEnded()
{
    // Lines still queued are written before the dialog shows itself idle, and before a new start
    // can clear the log.
    DrainLog();
    m_progressBar->Hide();
    m_startStop->SetLabel(wxString(L"开始下载"));
    m_state.exchange(0);
}

void CDownloadTradesDlg::Sink::Log(LogSeverity, std::wstring text)
{
    m_dialog.AppendLine(std::move(text));
}

void CDownloadTradesDlg::AppendLine(std::wstring text)
{
    // Every line ends in a line break, whether its text brings one or not.
    if (text.empty() || text.back() != L'\n')
        text += L"\r\n";
    // A drain is requested when Push returns true, and it takes everything queued by then, so a
    // burst of lines can share one write. On the UI thread it runs directly; a worker may not
    // touch the control and posts it instead.
    if (m_pending.Push(std::move(text))) {
        if (wxThread::IsMain())
            DrainLog();
        else
            PostToWindow(m_link, [](wxWindow& window) {
                static_cast<CDownloadTradesDlg&>(window).DrainLog();
            });
    }
}

void CDownloadTradesDlg::DrainLog()
{
    std::wstring joined;
    for (const std::wstring& line : m_pending.TakeAll())
        joined += line;
    // An earlier drain, such as the one in OnJobEnded, may already have taken the lines this one
    // was posted for.
    if (joined.empty())
        return;
    // The text control keeps "\n" as its line break on every platform.
    std::wstring text;
    // The queued "a\r\n" becomes "a\n"; every carriage return is dropped, also one inside a line.
    text.reserve(joined.size());
    for (wchar_t c : joined)
        if (c != L'\r')
            text += c;
    // The user may have clicked elsewhere in the log, and WriteText inserts at the caret, so it is
    // moved to the end first.
    m_log->SetInsertionPointEnd();
    m_log->WriteText(wxString(text));
}
