#pragma once

// CInvoiceBatchPrintDlg: prints one delivery note per package with one
// delivery-note template, on the template engine. The opener gives the
// template id and an SQL condition on packageinfo (" id in(...)", " batch_id
// in(...)", " (id=7)"), built by the program, never typed by the user; the
// rows are the live packages it matches, in id order. Each printed note
// marks its package and sub-orders (MarkInvoicePrinted) and turns its row
// tan with "打印完成" and the platform time. The next row only moves
// forward, so Resume and Reprint go on with the first row not yet printed.
//
// A window whose rows cannot be read (the database does not open, the
// select fails) fails every run with the reason in the status bar.
// A run is not clean, and the window stays open, when a package was removed
// before its turn (its row reads "包裹不存在" on red and is skipped) or a
// note's marking failed (rolled back; the row shows the reason on red).
// ShowModal gives wxID_OK after a clean run without a pause; wxID_CANCEL
// when the template row is missing or the user closed the window.
//
// Threads: Prepare and LoadRows on the UI thread; the engine's callbacks on
// the worker, which changes rows only through the UI thread and waits.

#include "printing/InvoiceNote.h"
#include "printing/InvoicePrintTemplate.h"
#include "printing/ui/TemplateBatchPrintDlg.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CUserDB;
struct PackageBatchRecord;

class CInvoiceBatchPrintDlg : public CTemplateBatchPrintDlg {
public:
    /// COLORREFs of a printed row (red 205, green 182, blue 141) and a failed one.
    static constexpr std::uint32_t kPrintedColor = 0x8DB6CD;
    static constexpr std::uint32_t kErrorColor = 255;
    static constexpr const wchar_t* kPackageMissingText = L"包裹不存在";
    /// The status of a window whose rows cannot be read; its runs all fail.
    static constexpr const wchar_t* kRowsUnreadableText = L"读取打印包裹失败：";

    CInvoiceBatchPrintDlg(CUserDB& db, int templateId, const std::wstring& filter,
                          wxWindow* parent = nullptr, CPrintHost* host = nullptr,
                          const CPrinterLookup* lookup = nullptr);
    ~CInvoiceBatchPrintDlg() override;

    const std::wstring& TemplateRowName() const { return m_templateName; }
    /// The row the next run starts with.
    int GetNextRow() const { return m_nextRow.load(); }

protected:
    int Prepare() override;
    int LoadRows() override;
    /// The shared job; not clean when a row failed during it.
    int RunPrintJob(int resume) override;
    int FetchNextRecord() override;
    /// record: the row's number (row + 1).
    void OnRecordPrinted(int record) override;
    int FillElementValues(CPrintElementList& elements) override;

    /// The task text of the row (0-based) among rowCount rows: "%d" of row + 1.
    virtual std::wstring TaskText(int row, int rowCount) const;
    /// Worker: the last step of a note before it prints; false ends the run
    /// (the hook has reported why through FailRow).
    virtual bool CompleteNote(const PackageBatchRecord& package, int row);
    /// Whether a printed note counts as the waybill print as well.
    virtual bool AlsoWaybillPrint() const { return false; }

    /// Worker: the row shows text and the platform time on red; the run is not clean.
    void FailRow(int row, const std::wstring& text);

    CUserDB& m_db;
    _tag_InvoicePrintTemplateFieldContent m_current;

private:
    void ShowRow(int row, const std::wstring& state, const std::wstring& time, std::uint32_t color);

    int m_templateId;
    std::wstring m_filter;
    std::wstring m_templateName;
    _tag_InvoicePrintTemplate m_template;
    std::atomic<int> m_nextRow{0};
    int m_fetchRow = 0; ///< worker; ahead of m_nextRow while a document gathers pages
    /// The rows' package ids, fixed once LoadRows has run.
    std::vector<int> m_packageIds;
    std::wstring m_rowsError; ///< why the rows could not be read; set by LoadRows
    std::atomic<bool> m_runFailed{false};
    std::mutex m_failureMutex;
    std::wstring m_failure; ///< the first failure of the run
    WindowLinkPtr m_link;
    std::chrono::steady_clock::time_point m_lastRefresh; ///< UI thread
};
