/*
 * Shows a top-level window whose grid is filled by one SQL statement and whose footer, if there is
 * one, comes from a second. The Open functions build a frame, CreateWindow sets up the toolbar,
 * the view and a one-shot timer, and the timer calls LoadNow, which does its work once. From there
 * two paths run side by side: the view loads the rows, while m_totalsThread calls the virtual
 * CreateTotalsRecord and posts the result back to the grid. Export writes the records already in
 * the grid and runs no query. The express frame replaces the view, the totals reader and the CSV
 * kind.
 */
#include "goods/ui/SummaryReportFrame.h"

#include "common/CommandIds.h"
#include "common/FilePath.h"
#include "common/Log.h"
#include "common/SystemHelpers.h"
#include "db/CppSQLite3.h"
#include "db/DatabaseGlobals.h"
#include "goods/ExpressSummaryStatements.h"
#include "goods/SummaryCsvExport.h"
#include "goods/ui/SummaryReportView.h"
#include "ui/WindowCall.h"

#include <memory>
#include <wx/artprov.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

namespace {

// CreateWindow is a separate step because it calls the virtual CreateReportView, which would not
// reach a derived class from the base constructor. The returned pointer carries no ownership: the
// close handler destroys the frame, so a caller must neither delete it nor use it after closing.
template <typename Frame>
Frame* OpenFrame(const std::wstring& detailSql, const std::wstring& totalsSql)
{
    auto* frame = new Frame(detailSql, totalsSql);
    if (!frame->CreateWindow()) {
        delete frame;
        return nullptr;
    }
    frame->Show();
    frame->Raise();
    return frame;
}

template <typename View> CDReportDBViewBase* NewView(wxWindow* parent)
{
    auto* view = new View;
    if (!view->Create(parent)) {
        delete view;
        return nullptr;
    }
    return view;
}

} // namespace

CSummaryReportFrame::CSummaryReportFrame(std::wstring detailSql, std::wstring totalsSql)
    : m_detailSql(std::move(detailSql)), m_totalsSql(std::move(totalsSql)),
      m_loadTimer(this, kLoadTimerId)
{
}

// The totals thread reads m_totalsSql and m_db, so it has to end while these members still exist.
CSummaryReportFrame::~CSummaryReportFrame()
{
    m_loadTimer.Stop();
    JoinTotalsThread();
}

void CSummaryReportFrame::JoinTotalsThread()
{
    // False when no thread was started or it was joined before, so the derived and the base
    // destructor can both come through here. A std::thread destroyed while still joinable would
    // end the program.
    if (m_totalsThread.joinable())
        m_totalsThread.join();
}

bool CSummaryReportFrame::CreateWindow(CSQLite3DBEx* db)
{
    m_db = db;
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const ScreenRect rect = GetCenteredScreenRect(screen.GetWidth(), screen.GetHeight());
    // The centred rectangle is worked out from a width and height alone, so the display's own left
    // and top are added to place it on that display.
    if (!wxFrame::Create(nullptr, wxID_ANY, wxString::FromUTF8("报表显示窗口"),
                         wxPoint(screen.GetLeft() + rect.left, screen.GetTop() + rect.top),
                         wxSize(rect.right - rect.left, rect.bottom - rect.top)))
        return false;
    CreateToolBarItems();
    m_view = CreateReportView(this);
    if (!m_view)
        return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_TIMER, &CSummaryReportFrame::OnTimer, this, kLoadTimerId);
    // Destroy deletes a top-level window later, not at once. Stopping the timer first keeps a load
    // from starting in a frame that was closed within the delay.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        m_loadTimer.Stop();
        Destroy();
    });
    m_loadTimer.StartOnce(kLoadDelayMs);
    return true;
}

void CSummaryReportFrame::CreateToolBarItems()
{
    wxToolBar* toolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_HORZ_LAYOUT);
    toolBar->SetName(wxString::FromUTF8("报表操作"));
    const wxSize icon(16, 16);
    toolBar->AddTool(WxIdOfCommand(kPrintCommand), wxString::FromUTF8("打印报表"),
                     wxArtProvider::GetBitmapBundle(wxART_PRINT, wxART_TOOLBAR, icon));
    toolBar->AddControl(new wxStaticText(toolBar, wxID_ANY, "|"));
    toolBar->AddTool(WxIdOfCommand(kExportCommand), wxString::FromUTF8("导出报表"),
                     wxArtProvider::GetBitmapBundle(wxART_FILE_SAVE_AS, wxART_TOOLBAR, icon));
    toolBar->Realize();
    Bind(
        wxEVT_TOOL,
        [this](wxCommandEvent&) {
            if (m_view)
                m_view->OnFilePrintPreview();
        },
        WxIdOfCommand(kPrintCommand));
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { ExportWithDialog(); }, WxIdOfCommand(kExportCommand));
}

CDReportDBViewBase* CSummaryReportFrame::CreateReportView(wxWindow* parent)
{
    return NewView<CSummaryReportView>(parent);
}

CSQLite3DBEx* CSummaryReportFrame::Database()
{
    if (!m_db && EnsureTradeDBOpen())
        m_db = &g_TradeDB;
    return m_db;
}

void CSummaryReportFrame::OnTimer(wxTimerEvent&)
{
    LoadNow();
}

void CSummaryReportFrame::LoadNow()
{
    m_loadTimer.Stop();
    if (m_loaded || !m_view)
        return;
    // Set before anything starts: a second run would assign to m_totalsThread while it may be
    // joinable, which ends the program. It also stays set when the database does not open, so
    // there is no second try.
    m_loaded = true;
    // Fetched before the thread starts, so m_db is already set and Database() on the thread only
    // reads it.
    CSQLite3DBEx* db = Database();
    // The totals of tens of thousands of keys take longer than a window may
    // stay busy: they are read beside the rows and join them as the footer.
    if (!m_totalsSql.empty() && db) {
        m_totalsThread = std::thread([this, link = CWindowLink::Create(this)] {
            // The record can only be moved; the shared pointer around it keeps the posted lambda
            // copyable.
            auto totals = std::make_shared<std::unique_ptr<CDReportRecordBase>>();
            // A busy or damaged database costs the footer, not the program.
            try {
                *totals = CreateTotalsRecord();
            } catch (const CppSQLite3Exception& error) {
                LogError("summary totals failed: %s", error.errorMessage());
            }
            if (!*totals)
                return;
            // The grid belongs to the UI thread, so the footer is added by a posted function and
            // not here. The cast holds because the link was made from this frame.
            PostToWindow(link, [totals](wxWindow& window) {
                CDReportCtrlBase& grid =
                    static_cast<CSummaryReportFrame&>(window).GetView()->GetReportCtrl();
                grid.AddFooterRecord(std::move(*totals));
                grid.ShowFooterRows(true);
            });
        });
    }
    m_view->LoadRecords(db, m_detailSql, false);
}

bool CSummaryReportFrame::ReadTotals(CppSQLite3Table& table)
{
    if (m_totalsSql.empty() || !Database())
        return false;
    table = Database()->GetReadOnlyTableWide(m_totalsSql);
    return true;
}

// Takes the grid as it stands: an export during loading contains just the rows that have arrived,
// and the footer only once it has been added.
int CSummaryReportFrame::WriteGrid(const std::wstring& path, SummaryKind kind) const
{
    if (!m_view)
        return 0;
    const CReportGridCore& core = m_view->GetReportCtrl().GetCore();
    return WriteSummaryCsv(Utf8Path(path), kind, core.GetRecords(), core.GetFooterRecords()) ? 1
                                                                                             : 0;
}

// Null means that there was no totals statement, no database or no record from the reader. An
// SQLite error leaves as an exception, which the thread in LoadNow catches.
std::unique_ptr<CDReportRecordBase> CSummaryReportFrame::CreateTotalsRecord()
{
    CppSQLite3Table table;
    return ReadTotals(table) ? ReadSummaryTotals(table) : nullptr;
}

int CSummaryReportFrame::ExportCsv(const std::wstring& path)
{
    return WriteGrid(path, SummaryKind::Sales);
}

void CSummaryReportFrame::ExportWithDialog()
{
    const wxString title = wxString::FromUTF8("导出报表");
    const wxString filter = wxString::FromUTF8("csv文件(*.csv)|*.csv|所有文件(*.*)|*.*");
    wxString path;
    if (m_chooseFile) {
        path = m_chooseFile(title, filter, "csv");
    } else {
        wxFileDialog dialog(this, title, wxEmptyString, wxEmptyString, filter,
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() == wxID_OK) {
            wxFileName name(dialog.GetPath());
            // With the csv filter chosen, "sales" becomes "sales.csv", while "sales.txt" keeps its
            // ending. Under the second filter a name without an ending stays as typed.
            if (!name.HasExt() && dialog.GetFilterIndex() == 0)
                name.SetExt("csv");
            path = name.GetFullPath();
        }
    }
    if (path.empty())
        return;
    if (ExportCsv(path.ToStdWstring()))
        return;
    // A file that could not be written must not pass for an export.
    const wxString message = wxString::Format(wxString::FromUTF8("无法创建文件%s"), path);
    if (m_message)
        m_message(message);
    else
        wxMessageBox(message, title, wxOK | wxICON_ERROR, this);
}

// Once this destructor has finished, a virtual call reaches the base CreateTotalsRecord, so the
// join in the base destructor would come too late.
CSummaryExpressReportFrame::~CSummaryExpressReportFrame()
{
    JoinTotalsThread();
}

CDReportDBViewBase* CSummaryExpressReportFrame::CreateReportView(wxWindow* parent)
{
    return NewView<CSummaryExpressReportView>(parent);
}

std::unique_ptr<CDReportRecordBase> CSummaryExpressReportFrame::CreateTotalsRecord()
{
    CppSQLite3Table table;
    return ReadTotals(table) ? ReadSummaryExpressTotals(table) : nullptr;
}

int CSummaryExpressReportFrame::ExportCsv(const std::wstring& path)
{
    return WriteGrid(path, SummaryKind::Express);
}

CSummaryReportFrame* OpenSummaryReport(const std::wstring& detailSql, const std::wstring& totalsSql)
{
    return OpenFrame<CSummaryReportFrame>(detailSql, totalsSql);
}

CSummaryReportFrame* OpenSummaryExpressReport(const std::wstring& detailSql,
                                              const std::wstring& totalsSql)
{
    return OpenFrame<CSummaryExpressReportFrame>(detailSql, totalsSql);
}

CSummaryReportFrame* OpenPackageExpressSummary(const std::vector<std::wstring>& packageIds)
{
    const ExpressSummaryStatements statements = BuildExpressSummaryStatements(packageIds);
    // The detail statement alone decides whether a window opens; an empty totals statement would
    // only cost the footer.
    if (statements.detail.empty())
        return nullptr;
    return OpenSummaryExpressReport(statements.detail, statements.totals);
}
