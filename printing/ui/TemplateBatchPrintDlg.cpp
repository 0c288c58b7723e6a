/*
 * Joins the batch-print dialog and the template engine in one object. The engine is built with a
 * forwarding host whose target is filled in afterwards, because the dialog's own print host needs
 * a link to the constructed window. RunPrintJob passes this object to the shared job and shows a
 * failure's text, while a pause request sets the engine's cancel event.
 */
#include "printing/ui/TemplateBatchPrintDlg.h"

#include "printing/PrintDevice.h"
#include "printing/TemplatePrintJob.h"
#include "printing/ui/WxPrintHost.h"

// The fallback can bind to m_cupsLookup because that member is declared, and so constructed,
// before the reference.
CTemplatePrintServices::CTemplatePrintServices(CPrintHost* host, const CPrinterLookup* lookup)
    : m_printerLookup(lookup ? *lookup : m_cupsLookup)
{
    m_printHost.m_target = host;
}

bool CTemplatePrintServices::CForwardingHost::AskYesNo(const std::wstring& question)
{
    // With no target set the answer is no; the two calls below likewise report no printer and no
    // device.
    return m_target && m_target->AskYesNo(question);
}

std::optional<std::wstring> CTemplatePrintServices::CForwardingHost::ShowPrintDialog()
{
    return m_target ? m_target->ShowPrintDialog() : std::nullopt;
}

std::unique_ptr<CPrintDevice>
CTemplatePrintServices::CForwardingHost::CreateDevice(const PrinterSetup& setup)
{
    return m_target ? m_target->CreateDevice(setup) : nullptr;
}

CTemplateBatchPrintDlg::CTemplateBatchPrintDlg(wxWindow* parent, CPrintHost* host,
                                               const CPrinterLookup* lookup)
    : CTemplatePrintServices(host, lookup), CBatchPrintDialog(parent),
      CBatchPrint(m_printHost, m_printerLookup)
{
    if (!host) {
        // Its waits for the UI thread end when the dialog closes.
        m_ownHost = std::make_unique<CWxPrintHost>(CWindowLink::Create(this), m_printerLookup,
                                                   ClosingStop());
        m_printHost.m_target = m_ownHost.get();
    }
}

CTemplateBatchPrintDlg::~CTemplateBatchPrintDlg()
{
    // The job runs the engine's callbacks: it ends before the engine goes.
    StopWorker();
}

void CTemplateBatchPrintDlg::OnPauseRequested()
{
    CancelEvent().Set();
}

int CTemplateBatchPrintDlg::RunPrintJob(int)
{
    const TemplatePrintOutcome outcome = RunTemplatePrintJob(*this);
    // A failure without a text leaves the status bar as it was.
    if (!outcome.result && !outcome.errorText.empty())
        SetStatusText(outcome.errorText);
    return outcome.result;
}
