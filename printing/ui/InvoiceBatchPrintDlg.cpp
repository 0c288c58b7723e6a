/*
 * Prints one note per package row and records each success. LoadRows fills the grid and
 * m_packageIds in the same order, so one 0-based row indexes both, while the record numbers
 * exchanged with the shared job are row + 1. For each note FetchNextRecord fills m_current,
 * FillElementValues turns it into element values and OnRecordPrinted marks the package. m_nextRow
 * is the first row still to print and outlives a run; m_fetchRow runs ahead of it and is set back
 * to it when a run starts. Failures pass through FailRow, which makes RunPrintJob return 0.
 */
#include "printing/ui/InvoiceBatchPrintDlg.h"

#include "common/TextConversion.h"
#include "db/QueryRows.h"
#include "db/UserDB.h"
#include "net/PlatformTime.h"
#include "printing/ui/PrintReportRecord.h"
#include "ui/DReportCtrl.h"
#include "ui/DReportRows.h"

#include <ctime>
#include <memory>

CInvoiceBatchPrintDlg::CInvoiceBatchPrintDlg(CUserDB& db, int templateId,
                                             const std::wstring& filter, wxWindow* parent,
                                             CPrintHost* host, const CPrinterLookup* lookup)
    : CTemplateBatchPrintDlg(parent, host, lookup), m_db(db), m_templateId(templateId),
      m_filter(filter), m_link(CWindowLink::Create(this))
{
}

CInvoiceBatchPrintDlg::~CInvoiceBatchPrintDlg()
{
    // The worker calls this class's overrides and uses its members, and both are gone once the
    // base destructor runs, so it has to be stopped here.
    StopWorker();
}

int CInvoiceBatchPrintDlg::Prepare()
{
    // Returns before anything of the template is applied when its row cannot be loaded.
    if (!LoadInvoicePrintTemplate(m_db, m_templateId, m_template))
        return 0;
    ApplyTemplateRow(m_template, InvoiceTemplateElementsName(m_templateId));
    m_templateName = m_template.name;
    return 1;
}

int CInvoiceBatchPrintDlg::LoadRows()
{
    CDReportCtrl* grid = GetGrid();
    AddPrintReportColumns(*grid);
    m_packageIds.clear();
    std::wstring sql =
        L"select id,packagecode,waybill_code,receiver_name,receiver_mobile,express_printer_name,"
        L"print_data,customarea_print_data,tidex,express_facesheet_templateid from packageinfo "
        L"where dbflag=0";
    // The parentheses keep an "or" inside the filter under the dbflag condition: with "id=7 or
    // id=9" added bare, package 9 would match whatever its dbflag. An empty filter takes every
    // package with dbflag 0.
    if (!m_filter.empty())
        sql += L" and (" + m_filter + L")";
    sql += L" order by id ASC";
    m_rowsError.clear();
    const bool opened = m_db.IsOpened() || m_db.OpenOnce(L"tbtrade", 1);
    if (!opened) {
        m_rowsError = kRowsUnreadableText + std::wstring(L"数据库无法打开");
    } else if (ForEachRow(m_db, sql, "delivery-note rows",
                          [&](const CppSQLite3Query& query, int row) {
                              // Field numbers follow the select list, counted from 0: 1 is
                              // packagecode, 2 waybill_code, 8 tidex. A change to the select list
                              // has to be carried over here.
                              auto record = std::make_unique<CPrintReportRecord>();
                              const std::wstring waybill = Utf8ToWide(query.getStringField(2));
                              record->Number().SetValue(row + 1);
                              record->Text(2).SetValue(waybill);
                              record->Text(3).SetValue(Utf8ToWide(query.getStringField(1)));
                              record->Text(4).SetValue(Utf8ToWide(query.getStringField(3)));
                              record->Text(5).SetValue(Utf8ToWide(query.getStringField(4)));
                              record->m_sequence = row + 1;
                              record->m_keyId = query.getIntField(0);
                              record->m_data[0] = Utf8ToWide(query.getStringField(5));
                              record->m_data[1] = waybill;
                              record->m_data[2] = Utf8ToWide(query.getStringField(8));
                              record->m_templateId = query.getIntField(9);
                              grid->AddRecord(std::move(record));
                              // Pushed together with the grid record, so that index n means the
                              // same package in both; the printing code relies on it.
                              m_packageIds.push_back(query.getIntField(0));
                          }) < 0) {
        // A part of the rows would print as if it were all of them.
        m_rowsError = kRowsUnreadableText + std::wstring(L"查询失败");
        grid->ResetContent();
        m_packageIds.clear();
    }
    grid->Populate();
    if (!m_rowsError.empty())
        SetStatusText(m_rowsError);
    // Returns 1 even when reading failed: the window still opens and shows the reason, and
    // RunPrintJob refuses to print.
    return 1;
}

int CInvoiceBatchPrintDlg::RunPrintJob(int resume)
{
    // Each run is judged by itself: a failure of an earlier run must not
    // keep a clean "继续打印" from closing the window.
    if (!m_rowsError.empty()) {
        SetStatusText(m_rowsError);
        return 0;
    }
    m_runFailed = false;
    // Rows fetched but not printed by an earlier run are taken again. If that run had fetched up
    // to row 5 but printed only rows 0 to 2, m_nextRow is 3 and this run starts there.
    m_fetchRow = m_nextRow.load();
    {
        std::lock_guard lock(m_failureMutex);
        m_failure.clear();
    }
    int result = CTemplateBatchPrintDlg::RunPrintJob(resume);
    // A failed row overrides the result of the shared job, and the status bar gets the first
    // failure, which FailRow kept.
    if (m_runFailed) {
        result = 0;
        std::lock_guard lock(m_failureMutex);
        SetStatusText(m_failure);
    }
    // ShowRow leaves out some repaints to save time, so this last one brings the remaining marks
    // onto the screen.
    PostToWindow(m_link, [](wxWindow& window) {
        static_cast<CInvoiceBatchPrintDlg&>(window).GetGrid()->GetRowsWindow()->Refresh();
    });
    return result;
}

// Returns the number of the next note to print, or 0 when there is none or CompleteNote stops the
// run. Numbers start at 1 so that row 0 is not taken for the end.
int CInvoiceBatchPrintDlg::FetchNextRecord()
{
    const int count = static_cast<int>(m_packageIds.size());
    for (;;) {
        const int row = m_fetchRow;
        if (row >= count)
            return 0;
        if (IsPauseRequested())
            CancelEvent().Set();
        m_fetchRow = row + 1;
        const auto package = m_db.LoadPackage(std::to_wstring(m_packageIds[row]));
        if (!package) {
            // Removed since the list was made: skipped, and the run not clean.
            // The next run starts past it unless notes before it still wait
            // for their document.
            FailRow(row, kPackageMissingText);
            int waiting = row;
            // Moves m_nextRow only if it stands exactly on the missing row. At 4, a missing row 4
            // makes it 5; at 2 it stays, because rows 2 and 3 are fetched but not yet printed and
            // would be lost to the next run.
            m_nextRow.compare_exchange_strong(waiting, row + 1);
            continue;
        }
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // Filled before CompleteNote, so an override can still change m_current before
        // FillElementValues reads it.
        FillInvoiceFieldContent(*package, local, TaskText(row, count), m_current);
        // Ending here leaves m_nextRow where it was, so the next run tries this row again.
        if (!CompleteNote(*package, row))
            return 0;
        return row + 1;
    }
}

int CInvoiceBatchPrintDlg::FillElementValues(CPrintElementList& elements)
{
    FillInvoiceElementValues(elements, m_current, [this](const std::wstring& numIid) {
        return m_db.GetSubTitle(numIid);
    });
    return 1;
}

void CInvoiceBatchPrintDlg::OnRecordPrinted(int record)
{
    const int row = record - 1;
    // Taken once, so the row shows the same time that is stored with the mark.
    const std::wstring printedAt = PlatformTimeText();
    const InvoicePrintMark mark{m_packageIds[row], printedAt,        m_templateName,
                                m_templateId,      GetPrinterName(), AlsoWaybillPrint()};
    std::wstring error;
    if (MarkInvoicePrinted(m_db, mark, error))
        ShowRow(row, L"打印完成", printedAt, kPrintedColor);
    else
        FailRow(row, L"已打印，但未能记录：" + error);
    // Advances even when the marking failed, because the paper is already printed and a resumed
    // run must not print it twice. Record 3 is row 2, and the value 3 is the 0-based index of the
    // row after it.
    m_nextRow = record;
    if (IsPauseRequested())
        CancelEvent().Set();
}

std::wstring CInvoiceBatchPrintDlg::TaskText(int row, int) const
{
    return std::to_wstring(row + 1);
}

bool CInvoiceBatchPrintDlg::CompleteNote(const PackageBatchRecord&, int)
{
    return true;
}

void CInvoiceBatchPrintDlg::FailRow(int row, const std::wstring& text)
{
    {
        // The lock ends with this block, before ShowRow waits for the UI thread. Only the first
        // text is kept, as later failures often follow from it, and it is stored before the flag
        // is set so that a set flag has a text behind it.
        std::lock_guard lock(m_failureMutex);
        if (m_failure.empty())
            m_failure = text;
    }
    m_runFailed = true;
    ShowRow(row, text, PlatformTimeText(), kErrorColor);
}

void CInvoiceBatchPrintDlg::ShowRow(int row, const std::wstring& state, const std::wstring& time,
                                    std::uint32_t color)
{
    const bool failed = color == kErrorColor;
    // Everything is captured by value, and m_lastRefresh is touched only inside this function, on
    // the UI thread, so it needs no lock.
    RunOnWindow([row, state, time, color, failed](CBatchPrintDialog& window) {
        auto& dialog = static_cast<CInvoiceBatchPrintDlg&>(window);
        CDReportCtrl* grid = dialog.GetGrid();
        const auto& records = grid->GetCore().GetRecords();
        if (row >= static_cast<int>(records.size()))
            return;
        auto& record = static_cast<CPrintReportRecord&>(*records[row]);
        record.Text(1).SetValue(state);
        record.Text(6).SetValue(time);
        record.SetBackgroundColor(color);
        // A repaint per note would cost more than the note; marks show at
        // most four times a second, failures at once, and all when the run ends.
        const auto now = std::chrono::steady_clock::now();
        // After a repaint at 0 ms, marks at 100 and 200 ms only change their records; one at 260
        // ms repaints the rows and shows all three.
        if (failed || now - dialog.m_lastRefresh >= std::chrono::milliseconds(250)) {
            dialog.m_lastRefresh = now;
            grid->GetRowsWindow()->Refresh();
        }
    });
}
