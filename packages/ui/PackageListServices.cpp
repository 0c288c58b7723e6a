/*
 * Keeps one program-wide table of functions through which the package list reaches its dialogs,
 * printing and clock. The defaults are built on first use and SetPackageListServices can replace
 * them as a whole. Defaults that need the trade database fetch it at each call and give up without
 * a dialog when there is none.
 */
#include "packages/ui/PackageListServices.h"

#include "db/RecordStatements.h"
#include "goods/ui/ExportCSVDlg.h"
#include "goods/ui/SummaryReportFrame.h"
#include "packages/ui/ChooseInvoicePrintTemplate.h"
#include "printing/PelkClient.h"
#include "printing/ui/CaiNiaoBatchPrintDlg.h"
#include "printing/ui/InvoiceTemplateManageDlg.h"
#include "printing/ui/PelkInvoiceBatchPrintDlg.h"
#include "shipping/ui/PackageConsignmentOutputDlg.h"
#include "shipping/ui/PackageRemoveOutputDlg.h"
#include "shipping/ui/PackageSetConsignFlagOutputDlg.h"
#include "trades/ui/ListWindowServices.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

namespace {

PackageListServices& Current()
{
    // A local static is built on the first call, so it does not depend on the order in which other
    // globals are initialised.
    static PackageListServices services = DefaultPackageListServices();
    return services;
}

// The filter is set before the modal run. Taking the base class lets the consign, remove and mark
// dialogs share these steps.
bool RunPackageTaskDialog(CPackageTaskOutputDlg& dialog, const std::wstring& filter)
{
    dialog.SetFilter(filter);
    return dialog.ShowModal() == wxID_OK;
}

} // namespace

PackageListServices DefaultPackageListServices()
{
    PackageListServices services;
    services.printWaybills = [](wxWindow* parent, const std::wstring& filter, bool preview) {
        CUserDB* db = GetListWindowServices().tradeDB();
        // A missing database gives false, which the caller cannot tell from a cancelled print.
        if (!db)
            return false;
        CCaiNiaoBatchPrintDlg dialog(*db, parent);
        dialog.SetFilter(filter);
        dialog.m_preview = preview ? 1 : 0;
        return dialog.ShowModal() == wxID_OK;
    };
    services.runPackageTask = [](wxWindow* parent, PackageTask task, const std::wstring& filter) {
        switch (task) {
        case PackageTask::Consign:
        case PackageTask::ConsignExtraWaybill: {
            // Both consign tasks use one dialog; the number selects the mode, 0 for Consign and 1
            // for ConsignExtraWaybill.
            CPackageConsignmentOutputDlg dialog(task == PackageTask::Consign ? 0 : 1, parent);
            return RunPackageTaskDialog(dialog, filter);
        }
        case PackageTask::Remove: {
            CPackageRemoveOutputDlg dialog(parent);
            return RunPackageTaskDialog(dialog, filter);
        }
        case PackageTask::MarkConsigned: {
            CPackageSetConsignFlagOutputDlg dialog(parent);
            return RunPackageTaskDialog(dialog, filter);
        }
        }
        // Reached only when the task matches none of the cases; it then counts as not done.
        return false;
    };
    services.now = [] { return PlatformStampNow(); };
    services.tell = [](wxWindow* parent, const std::wstring& message) {
        wxMessageBox(wxString(message), wxTheApp->GetAppDisplayName(), wxOK, parent);
    };
    services.exportPackages = [](std::vector<std::wstring> keys) {
        CExportPackageCSVDlg dialog(nullptr);
        dialog.SetKeys(std::move(keys));
        dialog.ShowModal();
    };
    services.openExpressSummary = [](const std::vector<std::wstring>& ids) {
        OpenPackageExpressSummary(ids);
    };
    services.chooseInvoiceTemplate = [](wxWindow* parent) {
        CUserDB* db = GetListWindowServices().tradeDB();
        // A missing database gives -1, as a cancel does. A 0 would mean that no template exists
        // and make ChooseInvoiceTemplateOrManage open the manager.
        return db ? ChooseInvoicePrintTemplate(parent, *db) : -1;
    };
    services.manageInvoiceTemplates = [] {
        CUserDB* db = GetListWindowServices().tradeDB();
        if (!db)
            return;
        CInvoiceTemplateManageDlg dialog(nullptr, *db);
        dialog.DoModal();
    };
    services.printInvoices = [](int templateId, const std::wstring& filter, bool partner) {
        CUserDB* db = GetListWindowServices().tradeDB();
        if (!db)
            return false;
        // partner selects the dialog that prints through g_PelkClient; otherwise the ordinary
        // batch print runs with the same template and filter.
        if (partner) {
            CPelkInvoiceBatchPrintDlg dialog(*db, g_PelkClient, templateId, filter);
            return dialog.ShowModal() == wxID_OK;
        }
        CInvoiceBatchPrintDlg dialog(*db, templateId, filter);
        return dialog.ShowModal() == wxID_OK;
    };
    return services;
}

// Opens the template manager only for 0: an id of 7 is returned as it is, and -1 (cancelled, or no
// chooser set) is returned without the manager. After the manager closes the result is still 0, so
// a template created there is used only when the caller asks again.
int ChooseInvoiceTemplateOrManage(wxWindow* parent)
{
    const PackageListServices& services = GetPackageListServices();
    const int id = services.chooseInvoiceTemplate ? services.chooseInvoiceTemplate(parent) : -1;
    if (id == 0 && services.manageInvoiceTemplates)
        services.manageInvoiceTemplates();
    return id;
}

const PackageListServices& GetPackageListServices()
{
    return Current();
}

void SetPackageListServices(PackageListServices services)
{
    // Assigns into the same object, so references obtained earlier from GetPackageListServices see
    // the new functions. Entries left unset in the new table replace the defaults too.
    Current() = std::move(services);
}
