/*
 * Feeds exchange sheets to the template print engine one record at a time and marks their grid
 * rows as they are printed. RunPrintJob sets the fetch position; FetchNextRecord then copies a
 * sheet into m_current, FillElementValues reads it from there, and OnRecordPrinted moves m_nextRow
 * past it. Record numbers are the row index plus one, which leaves 0 free to mean that nothing was
 * fetched.
 */
#include "printing/ui/ExchangeBatchPrintDlg.h"

#include "net/PlatformTime.h"
#include "printing/ui/PrintReportRecord.h"
#include "ui/DReportCtrl.h"
#include "ui/DReportRows.h"

#include <chrono>
#include <memory>

CExchangeBatchPrintDlg::CExchangeBatchPrintDlg(CUserDB& db, const CExchangeSheetList* sheets,
                                               int templateId, wxWindow* parent, CPrintHost* host,
                                               const CPrinterLookup* lookup)
    : CTemplateBatchPrintDlg(parent, host, lookup), m_db(db), m_sheets(sheets),
      m_templateId(templateId), m_link(CWindowLink::Create(this))
{
}

CExchangeBatchPrintDlg::~CExchangeBatchPrintDlg()
{
    // The worker calls this class's overrides and uses its members, so it has to be joined before
    // they are destroyed.
    StopWorker();
}

int CExchangeBatchPrintDlg::Prepare()
{
    if (!LoadExchangePrintTemplate(m_db, m_templateId, m_template))
        return 0;
    ApplyTemplateRow(m_template, ExchangeTemplateElementsName(m_templateId));
    m_templateName = m_template.name;
    return 1;
}

int CExchangeBatchPrintDlg::LoadRows()
{
    CDReportCtrl* grid = GetGrid();
    AddPrintReportColumns(*grid);
    m_rowSheets.clear();
    if (m_sheets) {
        for (const auto& sheet : *m_sheets) {
            auto record = std::make_unique<CPrintReportRecord>();
            record->Number().SetValue(sheet->sequence);
            record->Text(2).SetValue(sheet->waybill_code);
            record->Text(4).SetValue(sheet->receiver_name);
            record->Text(5).SetValue(sheet->receiver_mobile);
            record->m_sequence = sheet->sequence;
            record->m_keyId = sheet->sequence;
            record->m_data[1] = sheet->waybill_code;
            record->m_templateId = -1;
            grid->AddRecord(std::move(record));
            // These are plain pointers in the same order as the grid's records, so one index
            // serves both, and the sheet list has to outlive the jobs.
            m_rowSheets.push_back(sheet.get());
        }
    }
    grid->Populate();
    return 1;
}

int CExchangeBatchPrintDlg::RunPrintJob(int resume)
{
    // m_nextRow counts printed sheets, m_fetchRow fetched ones. If five are printed and a sixth
    // was only fetched when the job paused, the fetch starts again at index 5 and the sixth is not
    // lost.
    m_fetchRow = m_nextRow.load();
    const int result = CTemplateBatchPrintDlg::RunPrintJob(resume);
    PostToWindow(m_link, [](wxWindow& window) {
        static_cast<CExchangeBatchPrintDlg&>(window).GetGrid()->GetRowsWindow()->Refresh();
    });
    return result;
}

int CExchangeBatchPrintDlg::FetchNextRecord()
{
    const int row = m_fetchRow;
    if (m_rowSheets.empty() || row >= static_cast<int>(m_rowSheets.size()))
        return 0;
    const _tag_ExchangePrintTemplateFieldContent* sheet = m_rowSheets[row];
    // Setting the event does not end this fetch: the sheet is still copied and returned, and
    // acting on the event is left to the engine.
    if (IsPauseRequested())
        CancelEvent().Set();
    if (!sheet)
        return 0;
    CopyExchangeSheetForPrint(*sheet, m_current);
    m_fetchRow = row + 1;
    return row + 1;
}

int CExchangeBatchPrintDlg::FillElementValues(CPrintElementList& elements)
{
    FillExchangeElementValues(elements, m_current);
    return 1;
}

void CExchangeBatchPrintDlg::OnRecordPrinted(int record)
{
    // Record 1 is row 0. The resume position moves here on the worker, so it does not depend on
    // the posted grid update having run.
    const int row = record - 1;
    m_nextRow = record;
    // The time is taken before posting, so a busy UI thread does not make the shown print time
    // later.
    const std::wstring printedAt = PlatformTimeText();
    PostToWindow(m_link, [row, printedAt](wxWindow& window) {
        auto& dialog = static_cast<CExchangeBatchPrintDlg&>(window);
        CDReportCtrl* grid = dialog.GetGrid();
        const auto& records = grid->GetCore().GetRecords();
        if (row >= static_cast<int>(records.size()))
            return;
        auto& record = static_cast<CPrintReportRecord&>(*records[row]);
        record.Text(1).SetValue(L"打印完成");
        record.Text(6).SetValue(printedAt);
        record.SetBackgroundColor(kPrintedColor);
        // A repaint per sheet would cost more than the sheet; the marks
        // show at most four times a second, and once when the job ends.
        const auto now = std::chrono::steady_clock::now();
        // After a repaint at 0 ms, marks at 100 and 200 ms wait, and one at 260 ms repaints for
        // all three.
        if (now - dialog.m_lastRefresh >= std::chrono::milliseconds(250)) {
            dialog.m_lastRefresh = now;
            grid->GetRowsWindow()->Refresh();
        }
    });
    if (IsPauseRequested())
        CancelEvent().Set();
}
