/*
 * Runs one action window for a scanned package and turns its end code into the scan's outcome.
 * ProcessInput hands the text to m_processor, which holds a database getter and a callback to
 * ProcessPackage; each subclass implements that by calling RunActionWindow with a lambda that
 * builds its dialog. The lambda runs on the UI thread while the worker waits on a shared
 * completion until the dialog hides or the scan window closes. m_services supplies the database,
 * the context and optional replacement makers.
 */
#include "shipping/ui/ScanInputTextPackageDlg.h"

#include "printing/ui/CaiNiaoBatchPrintDlg.h"
#include "printing/ui/InvoiceBatchPrintDlg.h"
#include "shipping/PackageFilter.h"
#include "shipping/ui/PackageConsignmentOutputDlg.h"

#include <memory>

// The processor gets a getter instead of a database pointer, so each call asks the service for the
// database open at that moment; without the service it receives null.
CScanInputTextPackageDlg::CScanInputTextPackageDlg(wxWindow* parent, ScanCodeKind kind,
                                                   std::wstring title, ScanWindowServices services)
    : CScanInputTextDialog(parent, std::move(title)), m_services(std::move(services)),
      m_processor(
          *this, kind,
          [this]() -> CSQLite3DBEx* { return m_services.tradeDB ? m_services.tradeDB() : nullptr; },
          [this](int id) { return ProcessPackage(id); })
{
    SetPromptText(ScanPromptText(kind));
}

CScanInputTextPackageDlg::~CScanInputTextPackageDlg()
{
    // The worker may be in ProcessPackage, which uses this part's members.
    EndWorker();
}

int CScanInputTextPackageDlg::ProcessInput(const std::wstring& text)
{
    return m_processor.ProcessInput(text) ? 1 : 0;
}

bool CScanInputTextPackageDlg::RunActionWindow(
    int packageId, std::function<wxDialog*(const std::wstring& filter)> make)
{
    // Shared by the waiting worker and the dialog's show handler, because either may finish first:
    // when the scan window closes, the worker stops waiting while the dialog can still be open.
    auto ended = std::make_shared<CCompletion>();
    const std::wstring filter = SinglePackageFilter(packageId);
    const std::optional<long> shown = SendToWindow(
        Link(),
        [make = std::move(make), filter, ended](wxWindow& window) -> long {
            auto& scan = static_cast<CScanInputTextPackageDlg&>(window);
            wxDialog* action = make(filter);
            if (!action)
                return 0;
            scan.m_actionWindow = action;
            // The handler outlives the scan window when that ends first: it
            // reaches it only through its link.
            WindowLinkPtr link = scan.Link();
            // Hiding is taken as the end of the dialog, since it has no modal loop to return from.
            // The return code must therefore be set before the dialog hides.
            action->Bind(wxEVT_SHOW, [action, ended, link](wxShowEvent& event) {
                event.Skip();
                if (event.IsShown())
                    return;
                ended->Complete(action->GetReturnCode());
                // The cast gives null once the link no longer leads to a scan window, and the
                // pointer is then left alone.
                if (auto* owner = dynamic_cast<CScanInputTextPackageDlg*>(link->Get()))
                    owner->m_actionWindow = nullptr;
                // Deferred because this code runs inside the dialog's own event handler, so the
                // dialog must survive until the event has been handled.
                action->CallAfter([action] { action->Destroy(); });
            });
            action->ShowWithoutActivating();
            // Showing may run a box of the action window (a modal loop), during
            // which the scan window may have gone.
            if (auto* owner = dynamic_cast<CScanInputTextPackageDlg*>(link->Get()))
                owner->Input()->SetFocus();
            return 1;
        },
        &Closing());
    // No value (the wait was given up) and 0 (make returned no dialog) both count as failure, so
    // the worker does not wait for an end that would never come.
    if (shown.value_or(0) != 1)
        return false;
    // Closing the scan window makes this false whatever the dialog does later; otherwise only
    // wxID_OK counts, so wxID_CANCEL gives false.
    return ended->Wait(&Closing()) && ended->Result() == wxID_OK;
}

CPrintExpressScanInputTextDlg::CPrintExpressScanInputTextDlg(wxWindow* parent, ScanCodeKind kind,
                                                             ScanWindowServices services)
    : CScanInputTextPackageDlg(parent, kind, L"扫描打印快递单", std::move(services))
{
}

bool CPrintExpressScanInputTextDlg::ProcessPackage(int packageId)
{
    // Called on the worker, but the lambda runs on the UI thread, where dialogs may be created. A
    // supplied maker takes precedence; without one and without an open database the null result
    // makes the package fail.
    return RunActionWindow(packageId, [this](const std::wstring& filter) -> wxDialog* {
        if (Services().makeExpressPrint)
            return Services().makeExpressPrint(filter);
        CUserDB* db = Services().tradeDB ? Services().tradeDB() : nullptr;
        if (!db)
            return nullptr;
        auto* dialog = new CCaiNiaoBatchPrintDlg(*db, nullptr);
        dialog->SetFilter(filter);
        return dialog;
    });
}

CPrintInvoiceScanInputTextDlg::CPrintInvoiceScanInputTextDlg(wxWindow* parent, ScanCodeKind kind,
                                                             ScanWindowServices services)
    : CScanInputTextPackageDlg(parent, kind, L"扫描打印发货单", std::move(services))
{
}

int CPrintInvoiceScanInputTextDlg::ShowModal()
{
    // Chosen before the window shows: without a template it never appears,
    // so no key can reach controls it has not built.
    const int id = Services().chooseInvoiceTemplate ? Services().chooseInvoiceTemplate(this) : 0;
    // 0, also used when no chooser is set, opens the template manager and then cancels, so the
    // user has to start the command again. A negative id, such as -1, cancels straight away.
    if (id <= 0) {
        if (id == 0 && Services().manageInvoiceTemplates)
            Services().manageInvoiceTemplates(this);
        return wxID_CANCEL;
    }
    // Stored before the base ShowModal lets any scan be queued, so every package of this window
    // prints with the same template.
    m_templateId = id;
    return CScanInputTextPackageDlg::ShowModal();
}

bool CPrintInvoiceScanInputTextDlg::ProcessPackage(int packageId)
{
    return RunActionWindow(packageId, [this](const std::wstring& filter) -> wxDialog* {
        if (Services().makeInvoicePrint)
            return Services().makeInvoicePrint(m_templateId, filter);
        CUserDB* db = Services().tradeDB ? Services().tradeDB() : nullptr;
        if (!db)
            return nullptr;
        return new CInvoiceBatchPrintDlg(*db, m_templateId, filter);
    });
}

CConsignmentScanInputTextDlg::CConsignmentScanInputTextDlg(wxWindow* parent, ScanCodeKind kind,
                                                           ScanWindowServices services)
    : CScanInputTextPackageDlg(parent, kind, L"扫描发货", std::move(services))
{
}

bool CConsignmentScanInputTextDlg::ProcessPackage(int packageId)
{
    return RunActionWindow(packageId, [this](const std::wstring& filter) -> wxDialog* {
        if (Services().makeConsignment)
            return Services().makeConsignment(filter);
        // This path dereferences the context, so the services must carry a non-null one unless
        // makeConsignment is set.
        auto* dialog = new CPackageConsignmentOutputDlg(0, nullptr, *Services().context);
        dialog->SetFilter(filter);
        return dialog;
    });
}
