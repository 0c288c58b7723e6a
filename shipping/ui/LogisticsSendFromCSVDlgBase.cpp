/*
 * Imports a waybill file into an editable list and sends its rows one at a time, with m_runState
 * deciding what a click may do. OnImportFile posts Job258, which DoWork routes to LoadFile and
 * LoadRows; OnStartStop posts Job259, whose SendRun calls SendRow for successive positions until
 * the list ends or a stop is seen. The worker passes closures through SendToWindow to reach
 * widgets and records, and shares their results by shared_ptr. m_stop ends a run between rows,
 * while m_close is also handed to the platform call of the current row.
 */
#include "shipping/ui/LogisticsSendFromCSVDlgBase.h"

#include "common/TextConversion.h"
#include "net/LogisticsCalls.h"
#include "search/ImportTitleRow.h"
#include "shipping/LogisticsCompanyList.h"
#include "shipping/ui/FileColumnChoice.h"
#include "shipping/ui/ImportFileDialog.h"
#include "shipping/ui/LogisticsRecord.h"
#include "shipping/ui/LogisticsReportCtrl.h"
#include "ui/DReportRows.h"

#include <exception>
#include <memory>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr const wchar_t* kStartText = L"开始发货";
constexpr const wchar_t* kNoLegalRowsText = L"导入CSV文件没有搜到合法收件信息，请检查文件字段标题";

/// Adds a label and its control to a row, sharing its width 1:2.
void AddPair(wxBoxSizer* row, wxWindow* parent, int labelId, const wxString& label,
             wxWindow* control)
{
    row->Add(new wxStaticText(parent, labelId, label), 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    row->Add(control, 2, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
}

/// The entry whose text equals what the box holds; typed text matching no
/// entry is no choice.
int ChosenEntry(const wxComboBox* box)
{
    // The selected index is tried first, so of two entries with equal text the one picked wins.
    // Typing can leave an old selection behind, hence the comparison with the box's text before
    // the index is believed.
    const int selection = box->GetSelection();
    if (selection != wxNOT_FOUND && box->GetString(unsigned(selection)) == box->GetValue())
        return selection;
    return box->FindString(box->GetValue(), /*bCase=*/true);
}

} // namespace

// The context is kept by reference, so it must outlive the dialog. The link is made from this
// window and is what the worker uses to reach it.
CLogisticsSendFromCSVDlgBase::CLogisticsSendFromCSVDlgBase(wxWindow* parent,
                                                           std::vector<std::wstring> shops,
                                                           const PlatformCallContext& context)
    : CDReportDlgBase(parent, 369, L"导入快递单号发货"), m_shops(std::move(shops)),
      m_context(context), m_link(CWindowLink::Create(this))
{
    // The title is read when a box is shown, so messages carry the title that the derived dialog
    // set later.
    m_showMessage = [this](const std::wstring& text, long icon) {
        wxMessageBox(text, GetTitle(), wxOK | icon, this);
    };
    m_chooseFile = [this] { return ChooseImportFile(this); };
}

CLogisticsSendFromCSVDlgBase::~CLogisticsSendFromCSVDlgBase()
{
    // DoWork uses this class's members: the worker ends before they do.
    m_stop.Set();
    // Both events are set before Stop, so a worker inside a row's platform call is told to give up
    // instead of finishing the row first.
    m_close.Set();
    Stop();
}

void CLogisticsSendFromCSVDlgBase::EndModal(int code)
{
    // A send in flight or waiting between retries ends at once.
    m_stop.Set();
    m_close.Set();
    CDReportDlgBase::EndModal(code);
}

bool CLogisticsSendFromCSVDlgBase::Destroy()
{
    // The same signals as in EndModal, for a window that is destroyed without going through it.
    m_stop.Set();
    m_close.Set();
    return CDReportDlgBase::Destroy();
}

void CLogisticsSendFromCSVDlgBase::OnInitDialog()
{
    SetSize(760, 520);
    SetMinSize(wxSize(600, 360));
    wxSizer* content = ContentSizer();

    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_path = new wxTextCtrl(this, kPathId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_READONLY);
    m_import = new wxButton(this, kImportId, L"导入文件");
    fileRow->Add(m_path, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    fileRow->Add(m_import, 0, wxALIGN_CENTER_VERTICAL);
    content->Add(fileRow, 0, wxEXPAND | wxALL, 6);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, L"选择导入文件对应发货信息");
    wxWindow* box = group->GetStaticBox();
    auto* columnRow = new wxBoxSizer(wxHORIZONTAL);
    m_waybillColumn = new wxChoice(box, kWaybillColumnId);
    m_orderColumn = new wxChoice(box, kOrderColumnId);
    m_subOrderColumn = new wxChoice(box, kSubOrderColumnId);
    AddPair(columnRow, box, 1354, L"快递单号：", m_waybillColumn);
    AddPair(columnRow, box, 1355, L"订单号：", m_orderColumn);
    AddPair(columnRow, box, 1356, L"子订单号：", m_subOrderColumn);
    group->Add(columnRow, 0, wxEXPAND | wxALL, 4);
    m_skipHeader = new wxCheckBox(box, kSkipHeaderId, L"跳过文件第一行标题记录");
    m_skipHeader->SetValue(true);
    group->Add(m_skipHeader, 0, wxALL, 4);
    content->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    m_list = new CLogisticsReportCtrl;
    m_list->SetTickColumnOn(false);
    m_list->Create(wxRect(0, 0, 700, 300), this, kGridId);
    m_list->SetMultilineView(true);
    content->Add(m_list, 1, wxEXPAND | wxALL, 6);
    SetReplacementGrid(m_list);

    auto* bottomRow = new wxBoxSizer(wxHORIZONTAL);
    auto* choices = new wxBoxSizer(wxHORIZONTAL);
    m_shop = new wxComboBox(this, kShopId);
    m_shop->Append(kAllShopsChoice);
    for (const std::wstring& shop : m_shops)
        m_shop->Append(shop);
    // Entry 0 is the all-shops choice. With shops A and B the box holds all, A, B and starts on A;
    // with no shops only entry 0 exists and is selected.
    m_shop->SetSelection(m_shops.empty() ? 0 : 1);
    m_company = new wxComboBox(this, kCompanyId);
    // Names are appended in list order because SendRun uses the chosen index to look up the
    // company code in the same list. Sorting or filtering the box would pair a name with another
    // company's code.
    for (const LogisticsCompanyRow& row : LogisticsCompanyList())
        m_company->Append(row.name);
    m_company->SetSelection(0);
    AddPair(choices, this, 1358, L"订单所属店铺：", m_shop);
    AddPair(choices, this, 1359, L"物流公司：", m_company);
    // The two pairs take the left two thirds of the row.
    bottomRow->Add(choices, 2, wxALIGN_CENTER_VERTICAL);
    bottomRow->AddStretchSpacer(1);
    m_start = new wxButton(this, kStartId, L"执行发货");
    // Stays disabled until LoadFile has filled the list, so a run cannot be started from the
    // button before then.
    m_start->Disable();
    bottomRow->Add(m_start, 0, wxALIGN_CENTER_VERTICAL);
    content->Add(bottomRow, 0, wxEXPAND | wxALL, 6);

    m_start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStartStop(); });
    m_import->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnImportFile(); });
    m_waybillColumn->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnWaybillColumnChanged(); });
    m_orderColumn->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnOrderColumnChanged(); });
    m_subOrderColumn->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSubOrderColumnChanged(); });
    m_skipHeader->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnSkipHeaderClicked(); });

    CDReportDlgBase::OnInitDialog();
    Layout();
    m_runState = kIdle;
}

std::vector<CLogisticsRecord*> CLogisticsSendFromCSVDlgBase::Records() const
{
    std::vector<CLogisticsRecord*> records;
    // The cast relies on this dialog putting nothing but CLogisticsRecord objects into the list.
    // The pointers are borrowed: they dangle once the list removes the records.
    for (const auto& record : m_list->GetCore().GetRecords())
        records.push_back(static_cast<CLogisticsRecord*>(record.get()));
    return records;
}

void CLogisticsSendFromCSVDlgBase::ShowBox(const std::wstring& text, long icon)
{
    if (m_showMessage)
        m_showMessage(text, icon);
}

void CLogisticsSendFromCSVDlgBase::ShowBoxFromWorker(const std::wstring& text, long icon)
{
    // Text and icon are captured by value, so the closure does not depend on the caller's
    // variables. The cancel event lets a closing dialog end the wait for an answer.
    SendToWindow(
        m_link,
        [text, icon](wxWindow& window) {
            static_cast<CLogisticsSendFromCSVDlgBase&>(window).ShowBox(text, icon);
            return 1L;
        },
        &CancelEvent());
}

void CLogisticsSendFromCSVDlgBase::EnableRunControls()
{
    // Adding or removing the title row while rows are added or sent would
    // shift the rows under the worker.
    const int state = m_runState.load();
    m_skipHeader->Enable(state != kLoading && state != kSending);
}

void CLogisticsSendFromCSVDlgBase::OnImportFile()
{
    const int state = m_runState.load();
    if (state == kLoading) {
        ShowBox(L"正在读取文件加载数据，请稍后重试", wxICON_INFORMATION);
        return;
    }
    if (state == kSending) {
        ShowBox(L"正在处理数据，请耐心等待。。。。", wxICON_INFORMATION);
        return;
    }
    const std::wstring path = m_chooseFile ? m_chooseFile() : std::wstring();
    // A cancelled file dialog leaves the current list, path and button as they were.
    if (path.empty())
        return;
    m_path->SetValue(path);
    m_start->SetLabel(kStartText);
    m_start->Disable();
    m_list->ResetContent();
    m_rows.clear();
    // Written before the job is posted, and not changed while it runs, since an import is refused
    // in the loading state. The worker can therefore read the path without a lock.
    m_filePath = path;
    // Set here, not only on the worker, so a second click before the job
    // starts is refused too.
    m_runState = kLoading;
    EnableRunControls();
    // Clears a stop left over from an earlier run before new work is posted.
    m_stop.Reset();
    PostJob(WorkKey::Job258);
}

void CLogisticsSendFromCSVDlgBase::DoWork(std::uintptr_t key, std::uint32_t, void*)
{
    // An exception from either job ends here. Otherwise the state would stay at loading or
    // sending, and later imports would be refused.
    try {
        if (key == WorkKey::Job258)
            LoadFile();
        else if (key == WorkKey::Job259)
            SendRun();
    } catch (const std::exception& error) {
        ShowBoxFromWorker(Utf8ToWide(error.what()), wxICON_ERROR);
        m_runState = kIdle;
    }
    // Posted after the job on both the normal and the failed path, so that the title-row box is
    // enabled again once the state has left loading or sending.
    PostToWindow(m_link, [](wxWindow& window) {
        static_cast<CLogisticsSendFromCSVDlgBase&>(window).EnableRunControls();
    });
}

void CLogisticsSendFromCSVDlgBase::LoadFile()
{
    m_runState = kLoading;
    CsvRowList rows;
    if (!ImportFileRows(
            m_filePath,
            [this](const std::wstring& text) { ShowBoxFromWorker(text, wxICON_INFORMATION); },
            rows)) {
        ShowBoxFromWorker(kNoLegalRowsText, wxICON_INFORMATION);
    } else if (LoadRows(rows) > 0) {
        // Loaded once the start button takes a click: a state read earlier
        // would offer a button that is still disabled.
        PostToWindow(m_link, [](wxWindow& window) {
            auto& dialog = static_cast<CLogisticsSendFromCSVDlgBase&>(window);
            dialog.m_start->Enable();
            dialog.m_runState = kLoaded;
        });
        return;
    }
    // A failed load also ends as kLoaded, which allows another import, but the start button stays
    // disabled. The state alone therefore does not tell that the list has rows.
    m_runState = kLoaded;
}

size_t CLogisticsSendFromCSVDlgBase::LoadRows(const CsvRowList& rows)
{
    if (const wchar_t* error = WaybillListRowsError(rows)) {
        ShowBoxFromWorker(error, wxICON_INFORMATION);
        return 0;
    }
    // Shared with the closure so that both sides can use it however the wait ends. The box is
    // disabled while loading, so the value read once holds for the whole fill.
    auto skipHeader = std::make_shared<bool>(true);
    const std::optional<long> ready = SendToWindow(
        m_link,
        [rows, skipHeader](wxWindow& window) {
            auto& dialog = static_cast<CLogisticsSendFromCSVDlgBase&>(window);
            // The UI thread gets its own copy of the rows for later remapping, while the worker
            // goes on reading its own list.
            dialog.m_rows = rows;
            wxChoice* combos[] = {dialog.m_waybillColumn, dialog.m_orderColumn,
                                  dialog.m_subOrderColumn};
            for (wxChoice* combo : combos)
                combo->Clear();
            // This extra first entry shifts the sub-order choices by one. For file columns A and B
            // the waybill and order boxes hold A, B, while this one holds 不选, A, B; the stored
            // column number, not the position, identifies the file column.
            AppendFileColumn(dialog.m_subOrderColumn, L"不选", -1);
            for (const ImportColumnTitle& title : ImportRowTitles(rows.front()))
                for (wxChoice* combo : combos)
                    AppendFileColumn(combo, title.title, title.column);
            dialog.m_waybillColumn->SetSelection(0);
            // The second file column is the default order number. A file with a single column has
            // no entry 1, so the order box is left without a selection.
            if (dialog.m_orderColumn->GetCount() > 1)
                dialog.m_orderColumn->SetSelection(1);
            dialog.m_subOrderColumn->SetSelection(0);
            dialog.m_list->ResetContent();
            *skipHeader = dialog.m_skipHeader->GetValue();
            return 1L;
        },
        &CancelEvent());
    // No value means the window did not complete the step, so no records are added.
    if (!ready)
        return 0;
    // The list starts from the first two cells; the choices remap it later.
    for (size_t i = FirstListFileRow(*skipHeader); i < rows.size(); ++i)
        if (!SendRecord(std::make_unique<CLogisticsRecord>(WaybillListRowOf(rows[i], {}))))
            return 0;
    PopulateGrid();
    // Counts the file's rows, including a skipped title row, so it can exceed the number of
    // records by one.
    return rows.size();
}

void CLogisticsSendFromCSVDlgBase::ApplyFileColumn(CXTPReportRecordItemText CLogisticsRecord::*item,
                                                   int column)
{
    // A cell still open for editing keeps what was typed before the walk.
    m_list->EndEdit(true);
    // Only the column named by the member pointer is overwritten. Corrections typed into it are
    // replaced by the file's values, while those in the other columns stay.
    const std::vector<CLogisticsRecord*> records = Records();
    // Records and file rows advance together from this offset. With the title row skipped, record
    // 0 pairs with file row 1, record 1 with row 2, and so on, which holds only while the list
    // keeps the file's order.
    size_t fileRow = FirstListFileRow(m_skipHeader->GetValue());
    for (size_t i = 0; i < records.size() && fileRow < m_rows.size(); ++i, ++fileRow)
        (records[i]->*item).SetValue(CellAt(m_rows[fileRow], column));
    m_list->GetRowsWindow()->Refresh();
}

void CLogisticsSendFromCSVDlgBase::OnWaybillColumnChanged()
{
    ApplyFileColumn(&CLogisticsRecord::waybill_code, ChosenFileColumn(m_waybillColumn));
}

void CLogisticsSendFromCSVDlgBase::OnOrderColumnChanged()
{
    ApplyFileColumn(&CLogisticsRecord::tid, ChosenFileColumn(m_orderColumn));
}

void CLogisticsSendFromCSVDlgBase::OnSubOrderColumnChanged()
{
    ApplyFileColumn(&CLogisticsRecord::oid, ChosenFileColumn(m_subOrderColumn));
}

void CLogisticsSendFromCSVDlgBase::OnSkipHeaderClicked()
{
    // Without a loaded file there is no title row to add or remove.
    if (m_rows.empty())
        return;
    // The box already has its new value here. For a file of 4 rows, ticking takes the list from 4
    // records to 3 and unticking brings it back to 4; the other records keep their edits.
    if (m_skipHeader->GetValue()) {
        m_list->RemoveRecordAt(0);
    } else {
        // The title row is rebuilt from the file with the current column choices, so it matches
        // the mapping of the rows below it. Edits made to it before it was removed are not
        // restored.
        const WaybillListColumns columns{ChosenFileColumn(m_waybillColumn),
                                         ChosenFileColumn(m_orderColumn),
                                         ChosenFileColumn(m_subOrderColumn)};
        m_list->InsertRecord(
            0, std::make_unique<CLogisticsRecord>(WaybillListRowOf(m_rows.front(), columns)));
    }
    m_list->Populate();
}

void CLogisticsSendFromCSVDlgBase::OnStartStop()
{
    if (m_runState.load() == kSending) {
        // Only asks for a stop: the label and state change when SendRun has finished the current
        // row.
        m_stop.Set();
        return;
    }
    m_start->SetLabel(L"停止");
    // Set before the job is posted, so an import or a second click is judged against a running
    // send at once.
    m_runState = kSending;
    EnableRunControls();
    m_stop.Reset();
    PostJob(WorkKey::Job259);
}

void CLogisticsSendFromCSVDlgBase::SendRun()
{
    struct Choice {
        std::wstring shop;
        std::wstring company;
        const wchar_t* error = nullptr;
    };
    // Shop and company are read once per run, so changing the boxes while rows are being sent has
    // no effect until the next run.
    auto choice = std::make_shared<Choice>();
    SendToWindow(
        m_link,
        [choice](wxWindow& window) {
            auto& dialog = static_cast<CLogisticsSendFromCSVDlgBase&>(window);
            const int shop = ChosenEntry(dialog.m_shop);
            const int company = ChosenEntry(dialog.m_company);
            if (shop == wxNOT_FOUND)
                choice->error = L"请选择发货订单的店铺";
            else if (company == wxNOT_FOUND)
                choice->error = kNoCompanyText;
            else {
                choice->shop = dialog.m_shop->GetString(unsigned(shop)).ToStdWstring();
                // The index is valid for the company list because the box was filled from it in
                // the same order.
                choice->company = LogisticsCompanyList().at(size_t(company)).code;
            }
            return 1L;
        },
        &CancelEvent());
    // Without an error the shop text can still be empty if the window never ran the closure; then
    // no row is sent. Otherwise the stop and cancel events are checked before each row, so a stop
    // during row 2 prevents row 3.
    if (choice->error)
        ShowBoxFromWorker(choice->error, wxICON_WARNING);
    else if (!choice->shop.empty())
        for (size_t position = 0; !m_stop.IsSet() && !CancelEvent().IsSet(); ++position)
            if (!SendRow(position, choice->shop, choice->company))
                break;
    // Called after a refused choice or a stop as well, and while the state is still kSending, so
    // an import is still refused during the hook.
    OnSendFinished();
    SendToWindow(
        m_link,
        [](wxWindow& window) {
            static_cast<CLogisticsSendFromCSVDlgBase&>(window).m_start->SetLabel(kStartText);
            return 1L;
        },
        &CancelEvent());
    m_runState = kIdle;
}

bool CLogisticsSendFromCSVDlgBase::SendRow(size_t position, const std::wstring& shopText,
                                           const std::wstring& companyCode)
{
    struct Step {
        CLogisticsRecord* record = nullptr;
        WaybillListRow row;
        WaybillListOutcome outcome;
    };
    // Shared by this thread and both closures. The worker reads the row after the first closure
    // and fills the outcome before the second, so the two sides take turns with the data.
    auto step = std::make_shared<Step>();
    SendToWindow(
        m_link,
        [step, position](wxWindow& window) {
            auto& dialog = static_cast<CLogisticsSendFromCSVDlgBase&>(window);
            const auto& records = dialog.m_list->GetCore().GetRecords();
            // Ends the run: with 3 records, positions 0 to 2 are sent and position 3 leaves the
            // record null, which makes SendRow return false.
            if (position >= records.size())
                return 0L;
            // The cells as they stand; text still being typed counts once the edit closes.
            step->record = static_cast<CLogisticsRecord*>(records[position].get());
            step->row = step->record->Row();
            return 1L;
        },
        &CancelEvent());
    if (!step->record)
        return false;
    // "停止" lets the current row finish: an abandoned send may still have
    // shipped the order at the platform while the row would read as failed.
    step->outcome = SendListRow(Mode(), step->row, shopText, companyCode, &m_close, m_context);
    // Nothing was attempted for this row, so its cells stay as they are and the run moves on to
    // the next one.
    if (!step->outcome.attempted)
        return true;
    SendToWindow(
        m_link,
        [step, position](wxWindow& window) {
            auto& dialog = static_cast<CLogisticsSendFromCSVDlgBase&>(window);
            // The record is found again by identity: only the run changes the list now.
            const auto& records = dialog.m_list->GetCore().GetRecords();
            // Compares the pointer without following it, so a record that has gone from this
            // position is not written to.
            if (position >= records.size() || records[position].get() != step->record)
                return 0L;
            step->record->Apply(step->outcome);
            // Applying the outcome can show or hide the preview line, so the row heights have to
            // be worked out again.
            dialog.m_list->GetRowsWindow()->HeightsChanged();
            return 1L;
        },
        &CancelEvent());
    // True also after a failed send: one bad row does not stop the rest.
    return true;
}
