#pragma once

// CCaiNiaoBatchPrintDlg: the e-waybill batch print. Its preparation connects
// the Cainiao print component on a worker under a progress box with "取消"
// (the not-running box and no dialog when that fails, no dialog when the
// seller cancels) and reads the print-item order; its rows are the packages matching
// the filter; its job sends all rows as one print task and, once the
// component accepted it, marks every row "打印完成" and every package printed
// (CCaiNiaoWaybillPrintJob). A package whose marks failed shows the error on
// its row and keeps the dialog open; Resume then retries its marks without
// printing again.
//
// The creator sets the filter (an SQL condition over packageinfo built from
// ids only) and, for a preview, m_preview before ShowModal; wxID_OK means
// the task was accepted and every package marked.

#include "printing/CaiNiaoWaybillPrintJob.h"
#include "printing/TBCaiNiaoPrinterManage.h"
#include "printing/ui/BatchPrintDialog.h"

#include <string>

class CUserDB;

class CCaiNiaoBatchPrintDlg : public CBatchPrintDialog {
public:
    /// COLORREF of a printed row's cells (red 205, green 182, blue 141).
    static constexpr std::uint32_t kPrintedColor = 0x8DB6CD;
    /// The status while the rows cannot be read; every run then fails.
    static constexpr const wchar_t* kRowsUnreadableText = L"读取打印包裹失败，未打印";

    explicit CCaiNiaoBatchPrintDlg(CUserDB& db, wxWindow* parent = nullptr);
    ~CCaiNiaoBatchPrintDlg() override;

    void SetFilter(std::wstring filter) { m_filter = std::move(filter); }
    /// Opens the download, editor and preview pages (default: the browser).
    void SetUrlOpener(PrintComponentUrlOpener open);

    /// The dialog's run, then the component's close on a worker under a
    /// progress box (the component may take the whole close time to answer).
    int ShowModal() override;

    CTBCaiNiaoPrinterManage& Client() { return m_client; }
    CCaiNiaoWaybillPrintJob& Job() { return m_job; }
    const std::vector<int>& PrintItemOrder() const { return m_printOrder; }

protected:
    int Prepare() override;
    int LoadRows() override;
    int RunPrintJob(int resume) override;

private:
    /// The job: the grid's rows, the task, the marks shown on the rows.
    int PrintWaybills(int resume);
    std::vector<CaiNiaoPrintRow> GridRows();
    void ShowOutcome(const WaybillPrintOutcome& outcome);
    void CloseComponent();

    CUserDB& m_db;
    CTBCaiNiaoPrinterManage m_client;
    std::wstring m_filter;
    bool m_rowsUnreadable = false; ///< set by LoadRows
    std::vector<int> m_printOrder;
    CCaiNiaoWaybillPrintJob m_job;
    PrintComponentUrlOpener m_openUrl;
};
