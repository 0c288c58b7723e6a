/*
 * Sends the waybills of the filtered packages to the print component as one job and shows the
 * outcome on their grid rows. Prepare connects the component and hands the print order and the
 * preview flag to m_job; LoadRows fills the grid, whose records are then the source of the job's
 * rows. On the worker, RunPrintJob has those records copied on the UI thread, runs m_job and
 * writes the outcome back by row position. The connection outlives the modal loop and is closed
 * once the worker has stopped.
 */
#include "printing/ui/CaiNiaoBatchPrintDlg.h"

#include "db/UserDB.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "printing/PrintItemOrder.h"
#include "printing/ui/PrintComponentNotRunning.h"
#include "printing/ui/PrintReportRecord.h"
#include "ui/DReportCtrl.h"
#include "ui/DReportRows.h"

namespace {

// The values serve as cell indexes into a record, with kStatus 1 and kPrintTime 6, so inserting or
// moving an entry changes which cells the code below writes.
enum Column { kNumber, kStatus, kWaybill, kPackageCode, kReceiver, kMobile, kPrintTime };

} // namespace

CCaiNiaoBatchPrintDlg::CCaiNiaoBatchPrintDlg(CUserDB& db, wxWindow* parent)
    : CBatchPrintDialog(parent), m_db(db),
      m_job(db,
            [this](Json::Value&& task, int preview) {
                // Print is given the closing event, so that a wait for the component can end when
                // the dialog closes.
                return m_client.Print(std::move(task), preview, &ClosingEvent());
            }),
      m_openUrl(DefaultPrintComponentUrlOpener())
{
}

CCaiNiaoBatchPrintDlg::~CCaiNiaoBatchPrintDlg()
{
    // The worker may be inside Print: stop it before the client goes.
    StopWorker();
    m_client.Disconnect();
}

void CCaiNiaoBatchPrintDlg::SetUrlOpener(PrintComponentUrlOpener open)
{
    // The opener is kept twice: m_openUrl serves the not-running box, the client has its own. The
    // copy has to be made before the move.
    m_openUrl = open;
    m_client.SetUrlOpener(std::move(open));
}

int CCaiNiaoBatchPrintDlg::ShowModal()
{
    // The base has stopped the worker by the time it returns, so no Print is using the client when
    // CloseComponent disconnects it.
    const int code = CBatchPrintDialog::ShowModal();
    CloseComponent();
    return code;
}

int CCaiNiaoBatchPrintDlg::Prepare()
{
    // Connecting may take the connect and the handshake times of a component
    // that accepts but never answers: on a worker, so the window answers and
    // "取消" ends the wait.
    CPlatformCallProgressDlg connecting(
        GetParent(), L"正在连接打印组件", [this](ManualResetEvent* cancel) {
            // Every result other than 1 becomes kApiCancelled, even when nobody cancelled, so the
            // result alone cannot tell a cancel from a component that is not running.
            return m_client.Connect(nullptr, cancel) == 1 ? kApiOk : kApiCancelled;
        });
    connecting.ShowModal();
    // Both conditions are needed: a connection that succeeded just as the user cancelled still
    // counts as success, and a failure without a cancel goes on to the not-running box.
    if (connecting.Result() != kApiOk && connecting.Cancelled()) {
        m_client.Disconnect();
        return 0;
    }
    if (connecting.Result() != kApiOk) {
        ShowPrintComponentNotRunning(this, m_openUrl);
        return 0;
    }
    // When the database cannot be opened the order stays empty and the dialog opens all the same.
    m_printOrder.clear();
    if (m_db.IsOpened() || m_db.OpenOnce(L"tbtrade", 1))
        m_printOrder = LoadPrintItemOrder(m_db);
    m_job.SetPrintOrder(m_printOrder);
    m_job.SetPreview(m_preview != 0);
    return 1;
}

void CCaiNiaoBatchPrintDlg::CloseComponent()
{
    // After a Prepare that could not connect there is nothing to close, and no progress box should
    // appear.
    if (!m_client.Connected())
        return;
    // The component's answer to the close may take the whole close time.
    RunPlatformCallWithProgress(GetParent(), L"正在关闭打印组件连接",
                                [this](ManualResetEvent* cancel) {
                                    m_client.Disconnect(cancel);
                                    return kApiOk;
                                });
    m_client.Disconnect();
}

int CCaiNiaoBatchPrintDlg::LoadRows()
{
    CDReportCtrl* grid = GetGrid();
    AddPrintReportColumns(*grid);
    int number = 0;
    auto rows = LoadCaiNiaoPackageRows(m_db, m_filter);
    // No value means the read failed, and every job then refuses to print. A read that found no
    // packages has a value, an empty list, and leaves the flag false.
    m_rowsUnreadable = !rows.has_value();
    if (m_rowsUnreadable)
        SetStatusText(kRowsUnreadableText);
    for (CaiNiaoPackageRow& row : rows.value_or(std::vector<CaiNiaoPackageRow>{})) {
        auto record = std::make_unique<CPrintReportRecord>();
        record->m_sequence = ++number;
        record->m_keyId = row.id;
        record->m_key = std::to_wstring(row.id);
        record->Number().SetValue(number);
        record->Text(kWaybill).SetValue(row.waybill_code);
        record->Text(kPackageCode).SetValue(row.packagecode);
        record->Text(kReceiver).SetValue(row.receiver_name);
        record->Text(kMobile).SetValue(row.receiver_mobile);
        // The strings are moved out of the row, so the cells above must be filled first. GridRows
        // later relies on this order: index 1 is the waybill code and index 2 the print data.
        record->m_data = {std::move(row.express_printer_name), std::move(row.waybill_code),
                          std::move(row.print_data), std::move(row.customarea_print_data),
                          std::move(row.tidex)};
        record->m_templateId = row.express_facesheet_templateid;
        grid->AddRecord(std::move(record));
    }
    grid->Populate();
    // Non-zero even when the rows were unreadable: the first job then starts, fails in RunPrintJob
    // and leaves the dialog open with the reason in its status bar.
    return 1;
}

int CCaiNiaoBatchPrintDlg::RunPrintJob(int resume)
{
    if (m_rowsUnreadable) {
        SetStatusText(kRowsUnreadableText);
        return 0;
    }
    return PrintWaybills(resume);
}

int CCaiNiaoBatchPrintDlg::PrintWaybills(int resume)
{
    const std::vector<CaiNiaoPrintRow> rows = GridRows();
    const WaybillPrintOutcome outcome = m_job.Run(rows, resume != 0);
    ShowOutcome(outcome);
    return outcome.Succeeded() ? 1 : 0;
}

std::vector<CaiNiaoPrintRow> CCaiNiaoBatchPrintDlg::GridRows()
{
    std::vector<CaiNiaoPrintRow> rows;
    // The grid belongs to the UI thread, so the copy is made there while the worker waits. If the
    // dialog is closing the call may not run, and the list stays empty.
    RunOnWindow([&rows](CBatchPrintDialog& dialog) {
        for (const CReportRow& row : dialog.GetGrid()->GetCore().GetRows()) {
            // Group rows are headings without a package. ShowOutcome skips them too, which keeps
            // its count in step with the list built here.
            if (row.IsGroupRow())
                continue;
            const auto& record = static_cast<const CPrintReportRecord&>(*row.record);
            rows.push_back(
                {record.m_keyId, record.m_data[1], record.m_data[2], record.m_templateId});
        }
    });
    return rows;
}

void CCaiNiaoBatchPrintDlg::ShowOutcome(const WaybillPrintOutcome& outcome)
{
    // An empty job leaves the rows and the status text as they were.
    if (outcome.kind == WaybillPrintOutcome::Kind::Empty)
        return;
    RunOnWindow([&outcome](CBatchPrintDialog& dialog) {
        CDReportCtrl* grid = dialog.GetGrid();
        size_t index = 0;
        int unmarked = 0;
        for (const CReportRow& row : grid->GetCore().GetRows()) {
            if (row.IsGroupRow())
                continue;
            auto& record = static_cast<CPrintReportRecord&>(*row.record);
            // The index counts package rows only. With a heading followed by two packages, the
            // packages get 0 and 1 and so read marked[0] and marked[1].
            const size_t i = index++;
            switch (outcome.kind) {
            case WaybillPrintOutcome::Kind::Failed:
                // A refused task is shown on the first package row alone; the others keep their
                // earlier state.
                if (i == 0) {
                    record.Text(kStatus).SetValue(L"失败");
                    record.Text(kPrintTime).SetValue(outcome.printTime);
                }
                break;
            case WaybillPrintOutcome::Kind::Previewed:
                record.Text(kStatus).SetValue(L"预览完成");
                record.Text(kPrintTime).SetValue(outcome.printTime);
                break;
            default: {
                // A position beyond the end of marked counts as not marked. With three rows and
                // marked holding true and false, row 0 is coloured, rows 1 and 2 get the error
                // mark, and unmarked ends at 2.
                const bool marked = i < outcome.marked.size() && outcome.marked[i];
                record.Text(kStatus).SetValue(marked ? L"打印完成" : L"打印完成，保存打印状态失败");
                record.Text(kPrintTime).SetValue(outcome.printTime);
                record.SetBackgroundColor(marked ? kPrintedColor : kReportColorDefault);
                record.m_errorMark = marked ? 0 : 1;
                unmarked += marked ? 0 : 1;
                break;
            }
            }
        }
        grid->GetRowsWindow()->Refresh();
        // A preview leaves unmarked at 0, so it clears the status text just as a fully marked
        // print does.
        if (outcome.kind == WaybillPrintOutcome::Kind::Failed)
            dialog.SetStatusText(L"打印任务未被打印组件接受");
        else if (unmarked > 0)
            dialog.SetStatusText(std::to_wstring(unmarked) +
                                 L"个包裹的打印状态保存失败，请点“继续打印”重试（不会重复打印）");
        else
            dialog.SetStatusText(L"");
    });
}
