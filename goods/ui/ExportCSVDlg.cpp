/*
 * Lets the user pick, order and rename CSV columns in a grid, then writes the file on a worker
 * thread so that the window stays responsive. The grid itself holds the selection: Rows reads it
 * back and FillGrid rebuilds it after a drag or a template load. OnStart copies that selection
 * into m_request and posts a job; DoWork runs it on the worker and hands the result to JobEnded on
 * the UI thread. m_state leaves Idle in OnStart and comes back to it in JobEnded, and m_stop
 * carries the stop request to the worker. The subclasses at the end differ in field kind and row
 * writer.
 */
#include "goods/ui/ExportCSVDlg.h"

#include "common/FilePath.h"
#include "common/Log.h"
#include "common/PrivateFiles.h"
#include "db/DatabaseGlobals.h"
#include "db/UserTradeDB.h"

#include <fstream>
#include <iterator>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The values are grid column positions, so they must follow the order of the Append calls in
// OnInitDialog and of the values pushed in FillGrid. IdColumn is the hidden one: it keeps a row's
// field id when rows are reordered or renamed.
enum Column { CheckColumn, CaptionColumn, NameColumn, IdColumn };

constexpr wchar_t kTemplateFilter[] = L"xml文件(*.xml)|*.xml|所有文件(*.*)|*.*";

// A database handed in by the caller wins and is used as it is. Otherwise the program's own one is
// opened on demand, and null tells the caller that it could not be opened.
CUserDB* ProgramTradeDB(CUserDB* db)
{
    if (db)
        return db;
    return EnsureTradeDBOpen() ? &g_TradeDB : nullptr;
}

// Stands in when there is no database. It gives the export something callable, since calling an
// empty std::function throws.
CsvRowWriter NoRows()
{
    return [](CsvExportWriter&, const std::wstring&, const std::vector<int>&) {};
}

} // namespace

// Message boxes and file pickers go through two replaceable functions. The ones set here show the
// real dialogs with this window as parent.
CExportCSVDlg::CExportCSVDlg(wxWindow* parent, CsvExportKind kind)
    : CResizeDialog(parent, wxID_ANY, L"导出CSV文件"), m_kind(kind),
      m_link(CWindowLink::Create(this)),
      m_message([this](const wxString& message, const wxString& caption, long style) {
          return wxMessageBox(message, caption, style, this);
      }),
      m_chooseFile([this](const wxString& title, const wxString& filter, const wxString& extension,
                          bool save) {
          wxFileDialog dialog(this, title, wxEmptyString, wxEmptyString, filter,
                              save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT
                                   : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
          // An empty path means cancelled; the button handlers then do nothing.
          if (dialog.ShowModal() != wxID_OK)
              return wxString();
          wxString path = dialog.GetPath();
          // Only a save gets the extension added, and the comparison ignores case: "orders"
          // becomes "orders.csv", while "orders.CSV" stays as typed.
          if (save && !extension.empty() && !path.Lower().EndsWith("." + extension))
              path += "." + extension;
          return path;
      })
{
    Bind(wxEVT_CLOSE_WINDOW, &CExportCSVDlg::OnClose, this);
}

CExportCSVDlg::~CExportCSVDlg()
{
    m_stop.Set();
    Stop();
}

// Builds the controls, fills the grid with the kind's default fields and starts the worker last,
// when the controls that a job reports to exist.
void CExportCSVDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    SetMinSize(wxSize(520, 460));
    SetSize(wxSize(560, 520));
    auto* sizer = ContentSizer();
    sizer->Add(new wxStaticText(this, kHintId, L"勾选导出字段，并可拖动排序"), 0, wxALL, 5);
    m_grid = new wxDataViewListCtrl(this, kGridId, wxDefaultPosition, wxSize(-1, 300),
                                    wxDV_SINGLE | wxDV_ROW_LINES);
    m_grid->AppendToggleColumn(L"", wxDATAVIEW_CELL_ACTIVATABLE, 30);
    m_grid->AppendTextColumn(L"字段", wxDATAVIEW_CELL_INERT, 160);
    m_grid->AppendTextColumn(L"导出字段名称", wxDATAVIEW_CELL_EDITABLE, 200);
    // Holds the field id as text. Rows reads it from here, so the column has to stay although
    // nobody sees it.
    m_grid->AppendTextColumn(L"", wxDATAVIEW_CELL_INERT, 0)->SetHidden(true);
    // Source and target use the same text format, so the grid accepts the rows dragged out of
    // itself.
    m_grid->EnableDragSource(wxDF_UNICODETEXT);
    m_grid->EnableDropTarget(wxDF_UNICODETEXT);
    m_grid->Bind(wxEVT_DATAVIEW_ITEM_BEGIN_DRAG, &CExportCSVDlg::OnBeginDrag, this);
    m_grid->Bind(wxEVT_DATAVIEW_ITEM_DROP_POSSIBLE, [](wxDataViewEvent& event) { event.Skip(); });
    m_grid->Bind(wxEVT_DATAVIEW_ITEM_DROP, &CExportCSVDlg::OnDrop, this);
    sizer->Add(m_grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathRow->Add(new wxStaticText(this, kPathLabelId, L"文件保存路径:"), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_path = new wxTextCtrl(this, kPathId);
    pathRow->Add(m_path, 1, wxALIGN_CENTER_VERTICAL);
    auto* browse =
        new wxButton(this, wxID_ANY, L"...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    pathRow->Add(browse, 0, wxLEFT, 4);
    sizer->Add(pathRow, 0, wxEXPAND | wxALL, 5);
    // The range of 1 is a placeholder; OnStart sets the real one from the number of keys.
    m_progress = new wxGauge(this, kProgressId, 1);
    m_progress->Hide();
    // Its room stays while hidden, so the buttons below never move when an
    // export starts or ends ("停止" is where "开始导出" was).
    sizer->Add(m_progress, 0, wxEXPAND | wxLEFT | wxRIGHT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* all = new wxButton(this, kCheckAllId, L"全选");
    auto* invert = new wxButton(this, kInvertId, L"反选");
    auto* load = new wxButton(this, kLoadTemplateId, L"导入模板");
    auto* save = new wxButton(this, kSaveTemplateId, L"保存模板");
    m_start = new wxButton(this, kStartId, L"开始导出");
    buttons->Add(all, 0, wxRIGHT, 4);
    buttons->Add(invert, 0);
    buttons->AddStretchSpacer();
    buttons->Add(load, 0, wxRIGHT, 4);
    buttons->Add(save, 0, wxRIGHT, 4);
    buttons->Add(m_start, 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 5);

    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const wxString path =
            m_chooseFile(L"保存导出数据为CSV文件", L"csv文件(*.csv)|*.csv", "csv", true);
        if (!path.empty())
            m_path->SetValue(path);
    });
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CheckAll(); });
    invert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { InvertChecks(); });
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const wxString path =
            m_chooseFile(L"保存自定义导入csv文件配置", kTemplateFilter, "xml", true);
        if (!path.empty())
            SaveTemplate(path.ToStdWstring());
    });
    load->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const wxString path =
            m_chooseFile(L"读取自定义导入csv文件配置", kTemplateFilter, "xml", false);
        if (!path.empty())
            LoadTemplate(path.ToStdWstring());
    });
    m_start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });

    // At first each field is checked and exported under its own caption. The field id is the index
    // in the caption table, which FillGrid relies on when it looks the caption up again.
    std::vector<ExportFieldRow> rows;
    const auto captions = CsvExportFieldCaptions(m_kind);
    for (size_t i = 0; i < captions.size(); ++i)
        rows.push_back({true, static_cast<int>(i), std::wstring(captions[i])});
    FillGrid(rows);
    StartThread();
    Layout();
}

// Replaces the whole grid content with the given rows, in their order. The selection is lost with
// the old items, so MoveRow sets it again afterwards.
void CExportCSVDlg::FillGrid(const std::vector<ExportFieldRow>& rows)
{
    m_grid->DeleteAllItems();
    const auto captions = CsvExportFieldCaptions(m_kind);
    for (const ExportFieldRow& row : rows) {
        wxVector<wxVariant> values;
        values.push_back(wxVariant(row.checked));
        const size_t id = static_cast<size_t>(row.fieldId);
        // An id outside the table shows an empty caption instead of reading past the end. The cast
        // to size_t lets the one comparison catch negative ids too: -1 becomes the largest size_t
        // value.
        values.push_back(wxVariant(id < captions.size()
                                       ? wxString(captions[id].data(), captions[id].size())
                                       : wxString()));
        values.push_back(wxVariant(wxString(row.name)));
        values.push_back(wxVariant(wxString::Format("%d", row.fieldId)));
        m_grid->AppendItem(values);
    }
}

// The reverse of FillGrid: the order, the check marks and the edited names come from the grid,
// which is the one place that holds them. The fixed caption is not read, as the id is enough to
// find it.
std::vector<ExportFieldRow> CExportCSVDlg::Rows() const
{
    std::vector<ExportFieldRow> rows;
    for (int i = 0; i < m_grid->GetItemCount(); ++i) {
        long id = 0;
        m_grid->GetTextValue(i, IdColumn).ToLong(&id);
        rows.push_back({m_grid->GetToggleValue(i, CheckColumn), static_cast<int>(id),
                        m_grid->GetTextValue(i, NameColumn).ToStdWstring()});
    }
    return rows;
}

void CExportCSVDlg::CheckAll()
{
    for (int i = 0; i < m_grid->GetItemCount(); ++i)
        m_grid->SetToggleValue(true, i, CheckColumn);
}

void CExportCSVDlg::InvertChecks()
{
    for (int i = 0; i < m_grid->GetItemCount(); ++i)
        m_grid->SetToggleValue(!m_grid->GetToggleValue(i, CheckColumn), i, CheckColumn);
}

// "to" is the row's index after the move. With rows A B C D, moving 0 to 2 gives B C A D, and
// moving 3 to 1 gives A D B C. No index correction is needed for a downward move, because "to"
// still lies within or just at the end of the shortened list.
void CExportCSVDlg::MoveRow(int from, int to)
{
    std::vector<ExportFieldRow> rows = Rows();
    // This check also drops the -1 that OnDrop passes when no drag from this grid was noted.
    if (from < 0 || to < 0 || from >= static_cast<int>(rows.size()) ||
        to >= static_cast<int>(rows.size()) || from == to)
        return;
    const ExportFieldRow moved = rows[from];
    rows.erase(rows.begin() + from);
    rows.insert(rows.begin() + to, moved);
    FillGrid(rows);
    m_grid->SelectRow(to);
}

// The row number is kept in m_dragRow, and OnDrop uses that rather than the dragged text. The text
// is there because the drag needs a data object in the format the grid accepts.
void CExportCSVDlg::OnBeginDrag(wxDataViewEvent& event)
{
    m_dragRow = m_grid->ItemToRow(event.GetItem());
    auto* data = new wxTextDataObject(wxString::Format("%d", m_dragRow));
    event.SetDataObject(data);
    event.SetDragFlags(wxDrag_AllowMove);
}

void CExportCSVDlg::OnDrop(wxDataViewEvent& event)
{
    // A drop on the empty area below the rows has no item and counts as the last row: with 4 rows
    // the target is 3.
    const int target =
        event.GetItem().IsOk() ? m_grid->ItemToRow(event.GetItem()) : m_grid->GetItemCount() - 1;
    const int from = m_dragRow;
    // Cleared so that a later drop which did not begin in this grid moves nothing.
    m_dragRow = -1;
    // The grid is still inside its drop: move the row once it is over.
    CallAfter([this, from, target] { MoveRow(from, target); });
}

// Writes all rows of the grid, unchecked ones included, to the template builder and the result to
// the path. A true value from ReplaceFileContent means failure, which is shown to the user and
// returned as false.
bool CExportCSVDlg::SaveTemplate(const std::wstring& path)
{
    // Replaced whole and private: a failed save keeps the seller's old template.
    if (ReplaceFileContent(Utf8Path(path), BuildExportFieldTemplate(Rows()))) {
        m_message(wxString::Format(L"无法保存模板文件%s", wxString(path)), L"提示",
                  wxOK | wxICON_ERROR);
        return false;
    }
    return true;
}

// Applies a template to a copy of the grid's rows. A file that cannot be opened is passed over
// without a message.
void CExportCSVDlg::LoadTemplate(const std::wstring& path)
{
    std::ifstream in(Utf8Path(path), std::ios::binary);
    if (!in)
        return;
    // Read in binary mode, so the parser gets the bytes as they are on disk, without line-end
    // translation.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The current rows are the starting point that the template is applied to. Only Loaded puts
    // the copy back into the grid, so a broken or foreign file leaves the user's selection as it
    // was.
    std::vector<ExportFieldRow> rows = Rows();
    switch (ApplyExportFieldTemplate(bytes, rows)) {
    case TemplateLoad::Unparsable:
        m_message(L"配置文件解析出错", L"提示", wxOK | wxICON_INFORMATION);
        return;
    case TemplateLoad::Foreign:
        m_message(L"该文件不是自定义导出csv文件的配置文件", L"提示", wxOK | wxICON_INFORMATION);
        return;
    case TemplateLoad::Loaded:
        FillGrid(rows);
        return;
    }
}

// The one button both starts and stops. A start checks the input, fills m_request and queues the
// job; nothing changes in the dialog until both checks have passed.
void CExportCSVDlg::OnStart()
{
    // Anything but Idle means that a job is queued, running or still reporting its end, so the
    // press is a stop request. This also keeps a second job from being queued while the first one
    // uses m_request.
    if (m_state.load() != Idle) {
        m_stop.Set();
        return;
    }
    CsvExportRequest request;
    // The two lists run in parallel: the header at an index belongs to the field id at the same
    // index. The grid's order becomes the column order, so checked rows with ids 2 and 0 give the
    // columns 2, 0.
    for (const ExportFieldRow& row : Rows()) {
        if (row.checked) {
            request.fieldIds.push_back(row.fieldId);
            request.headerNames.push_back(row.name);
        }
    }
    if (request.fieldIds.empty()) {
        m_message(L"导出交易记录的csv字段不能为空", L"提示", wxOK | wxICON_INFORMATION);
        return;
    }
    const std::wstring path = m_path->GetValue().ToStdWstring();
    if (path.empty()) {
        m_message(L"导出csv文件保存路径不能为空", L"提示", wxOK | wxICON_INFORMATION);
        return;
    }
    request.path = Utf8Path(path);
    request.keys = m_keys;
    // The worker reads m_request without a lock. It is therefore written only while Idle, and
    // before PostJob.
    m_request = std::move(request);
    m_state = Queued;
    m_start->SetLabel(L"停止");
    // At least 1, so that an export without keys still has a valid range.
    m_progress->SetRange(static_cast<int>(std::max<size_t>(m_keys.size(), 1)));
    m_progress->SetValue(0);
    m_progress->Show();
    // Must come before PostJob: a flag left set by an earlier stop would end the new export as
    // well.
    m_stop.Reset();
    PostJob(WorkKey::Export);
}

// Runs on the worker thread. It touches the controls only through PostToWindow and SendToWindow,
// which pass the window to code run on the UI thread.
void CExportCSVDlg::DoWork(std::uintptr_t key, std::uint32_t, void*)
{
    if (key != WorkKey::Export)
        return;
    m_state = Running;
    CsvExportResult result = CsvExportResult::CannotCreate;
    try {
        // Made here, on the worker, so a database that has to be opened first does not hold up the
        // UI.
        const CsvRowWriter writeRow = MakeRowWriter();
        result = RunCsvExport(m_request, writeRow, m_stop, [this](size_t done) {
            // A step at most every 1% keeps the UI thread's queue short.
            const size_t total = std::max<size_t>(m_request.keys.size(), 1);
            // With 1005 keys the step is 10, so 10, 20 and so on up to 1000 are reported, and the
            // first test adds the final 1005. Below 100 keys the division gives 0 and the step is
            // raised to 1, which also avoids a remainder by zero.
            if (done == total || done % std::max<size_t>(total / 100, 1) == 0)
                PostToWindow(m_link, [done](wxWindow& window) {
                    static_cast<CExportCSVDlg&>(window).m_progress->SetValue(
                        static_cast<int>(done));
                });
        });
    } catch (...) {
        // Whatever is thrown turns into a result, so JobEnded is still reached and the dialog can
        // return to Idle.
        LogError("CSV export to %s failed", m_request.path.string().c_str());
        result = CsvExportResult::WriteFailed;
    }
    m_state = Finished;
    // The box is shown on the UI thread; the worker waits for it, unless the
    // dialog is closing.
    SendToWindow(
        m_link,
        [result, path = WidePath(m_request.path)](wxWindow& window) {
            static_cast<CExportCSVDlg&>(window).JobEnded(result, path);
            return 0L;
        },
        &QuitEvent());
}

// Ends a job on the UI thread: tells the user the outcome and makes the button a start button
// again.
void CExportCSVDlg::JobEnded(CsvExportResult result, const std::wstring& path)
{
    m_progress->Hide();
    // The box is left out only when a stop was asked for, the export did stop because of it and
    // the dialog is no longer shown. After "停止" in an open dialog it still appears, with the same
    // text as for a full export.
    if (!m_stop.IsSet() || result != CsvExportResult::Stopped || IsShown()) {
        switch (result) {
        case CsvExportResult::Done:
        case CsvExportResult::Stopped:
            m_message(L"导出交易记录完成", L"提示", wxOK | wxICON_QUESTION);
            break;
        case CsvExportResult::CannotCreate:
            m_message(wxString::Format(L"无法创建文件%s", wxString(path)), L"提示",
                      wxOK | wxICON_ERROR);
            break;
        case CsvExportResult::WriteFailed:
            m_message(wxString::Format(L"写入文件%s失败，文件不完整", wxString(path)), L"提示",
                      wxOK | wxICON_ERROR);
            break;
        }
    }
    // Reset only after the box is closed. Until then OnStart takes a press as a stop and starts
    // nothing.
    m_start->SetLabel(L"开始导出");
    m_state = Idle;
}

void CExportCSVDlg::OnClose(wxCloseEvent& event)
{
    // Closing stops the export before its next row; no box follows.
    m_stop.Set();
    // This runs on the UI thread, which the worker may be waiting for in SendToWindow. That call
    // was given the quit event so that the wait can end.
    Stop();
    // The toolkit's default would press the OK button, "开始导出".
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

// Only the pointer is kept, so a database passed in must outlive the dialog's exports. Null is
// resolved when an export runs, not here.
CExportOrderCSVDlg::CExportOrderCSVDlg(wxWindow* parent, CUserDB* db)
    : CExportCSVDlg(parent, CsvExportKind::OrderLines), m_db(db)
{
}

// Called by DoWork once per export, so a database that could not be opened is tried again at the
// next one.
CsvRowWriter CExportOrderCSVDlg::MakeRowWriter()
{
    CUserDB* db = ProgramTradeDB(m_db);
    return db ? OrderLineRowWriter(*db) : NoRows();
}

CExportPackageCSVDlg::CExportPackageCSVDlg(wxWindow* parent, CUserDB* db)
    : CExportCSVDlg(parent, CsvExportKind::Packages), m_db(db)
{
}

// Same choice of database as for the sub-orders, with the package writer.
CsvRowWriter CExportPackageCSVDlg::MakeRowWriter()
{
    CUserDB* db = ProgramTradeDB(m_db);
    return db ? PackageRowWriter(*db) : NoRows();
}

CExportTradeCSVDlg::CExportTradeCSVDlg(wxWindow* parent, CUserDB* db)
    : CExportCSVDlg(parent, CsvExportKind::Trades), m_db(db)
{
}

// As above, for whole trades.
CsvRowWriter CExportTradeCSVDlg::MakeRowWriter()
{
    CUserDB* db = ProgramTradeDB(m_db);
    return db ? TradeRowWriter(*db) : NoRows();
}

// The row count and the progress come from the keys, so three slips need three keys, though empty
// ones. m_slips is counted because the parameter has already been moved from.
CExportExchangeCSVDlg::CExportExchangeCSVDlg(wxWindow* parent,
                                             std::vector<ExchangeSlipValues> slips)
    : CExportCSVDlg(parent, CsvExportKind::ExchangeSlips), m_slips(std::move(slips))
{
    SetKeys(std::vector<std::wstring>(m_slips.size()));
}

// Needs no database: the values come from the slips the dialog holds.
CsvRowWriter CExportExchangeCSVDlg::MakeRowWriter()
{
    return ExchangeSlipRowWriter(m_slips);
}
