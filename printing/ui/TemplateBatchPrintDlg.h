#pragma once

// CTemplateBatchPrintDlg: the base of the batch-print windows that print
// through the template engine (exchange sheets, delivery notes). It is both
// the batch-print dialog and the engine; its job is RunTemplatePrintJob, and
// a failed job's reason (a missing element file, a refused document or
// printer set-up) is shown in the status bar. The printer services are the
// program's (CUPS and the window's print host) unless the creator passes
// its own, which must outlive the dialog.
//
// Threads as in CBatchPrintDialog: the engine's callbacks run on the worker.

#include "printing/BatchPrint.h"
#include "printing/CupsPrinterLookup.h"
#include "printing/ui/BatchPrintDialog.h"

#include <memory>

/// The engine's printer services, made before the engine that holds them.
class CTemplatePrintServices {
protected:
    CTemplatePrintServices(CPrintHost* host, const CPrinterLookup* lookup);

    /// Hands every call to the host set once the window exists.
    class CForwardingHost final : public CPrintHost {
    public:
        bool AskYesNo(const std::wstring& question) override;
        std::optional<std::wstring> ShowPrintDialog() override;
        std::unique_ptr<CPrintDevice> CreateDevice(const PrinterSetup& setup) override;

        CPrintHost* m_target = nullptr;
    };

    CCupsPrinterLookup m_cupsLookup;
    const CPrinterLookup& m_printerLookup;
    CForwardingHost m_printHost;
    std::unique_ptr<CPrintHost> m_ownHost;
};

class CTemplateBatchPrintDlg : private CTemplatePrintServices,
                               public CBatchPrintDialog,
                               public CBatchPrint {
public:
    /// Null host or lookup: the window's print host, CUPS.
    explicit CTemplateBatchPrintDlg(wxWindow* parent = nullptr, CPrintHost* host = nullptr,
                                    const CPrinterLookup* lookup = nullptr);
    ~CTemplateBatchPrintDlg() override;

protected:
    /// The shared job; the resume flag is not needed, since the records
    /// continue where the last job stopped.
    int RunPrintJob(int resume) override;
    /// Cancels the engine at once, so that a printer that takes no document
    /// does not keep the job waiting for it.
    void OnPauseRequested() override;

    /// The engine set up from a template row (sizes and offsets in
    /// millimetres): offset, paper (with the background picture only when
    /// it is printed), printer and element file.
    template <typename TemplateRow>
    void ApplyTemplateRow(const TemplateRow& row, const std::wstring& elementsName)
    {
        SetPrintOffset(row.client_left * 10, row.client_top * 10);
        if (row.printpic != 0) {
            SetPaper(row.page_width, row.page_height, row.picfilename.c_str());
        } else {
            m_paperWidth = row.page_width * 10;
            m_paperHeight = row.page_height * 10;
        }
        SetPrinterName(row.printer_name);
        SetTemplateName(elementsName);
    }
};
