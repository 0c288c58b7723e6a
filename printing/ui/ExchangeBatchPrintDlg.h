#pragma once

// CExchangeBatchPrintDlg: prints the exchange sheets the builder made, one
// sheet per row, with the chosen exchange template: its paper, offset,
// printer and background picture, its element file
// "exchange_printtemplate_<id>". A printed row reads "打印完成" with the
// platform time on a tan background; nothing is written to the database.
// The next row to print only moves forward, so Resume and Reprint both go on
// with the first row not yet printed.
//
// The creator passes the builder's sheets (which outlive the dialog) and
// the template id, then runs it modally: wxID_OK after a job that printed
// every row without a pause; wxID_CANCEL when the template row is missing
// or the user closed the dialog.
//
// Threads: Prepare and LoadRows on the UI thread; the engine's callbacks on
// the worker, which marks rows only through PostToWindow.

#include "printing/ExchangePrintTemplate.h"
#include "printing/ExchangeSheet.h"
#include "printing/ui/TemplateBatchPrintDlg.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class CUserDB;

class CExchangeBatchPrintDlg : public CTemplateBatchPrintDlg {
public:
    /// COLORREF of a printed row's cells (red 205, green 182, blue 141).
    static constexpr std::uint32_t kPrintedColor = 0x8DB6CD;

    CExchangeBatchPrintDlg(CUserDB& db, const CExchangeSheetList* sheets, int templateId,
                           wxWindow* parent = nullptr, CPrintHost* host = nullptr,
                           const CPrinterLookup* lookup = nullptr);
    ~CExchangeBatchPrintDlg() override;

    /// The template row's name.
    const std::wstring& TemplateRowName() const { return m_templateName; }
    /// The row the next job starts with.
    int GetNextRow() const { return m_nextRow.load(); }

protected:
    int Prepare() override;
    int LoadRows() override;
    /// The shared job, then the grid redrawn with the last marks.
    int RunPrintJob(int resume) override;
    int FetchNextRecord() override;
    /// record: the row's number (row + 1).
    void OnRecordPrinted(int record) override;
    int FillElementValues(CPrintElementList& elements) override;

private:
    CUserDB& m_db;
    const CExchangeSheetList* m_sheets;
    _tag_ExchangePrintTemplateFieldContent m_current;
    std::atomic<int> m_nextRow{0};
    int m_fetchRow = 0; ///< worker; ahead of m_nextRow while a document gathers pages
    int m_templateId;
    std::wstring m_templateName;
    _tag_ExchangePrintTemplate m_template;
    /// The rows' sheets, fixed once LoadRows has run.
    std::vector<const _tag_ExchangePrintTemplateFieldContent*> m_rowSheets;
    WindowLinkPtr m_link;
    std::chrono::steady_clock::time_point m_lastRefresh; ///< UI thread
};
