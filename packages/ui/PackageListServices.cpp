#include "packages/ui/PackageListServices.h"

#include "db/RecordStatements.h"
#include "goods/ui/ExportCSVDlg.h"
#include "goods/ui/SummaryReportFrame.h"
#include "printing/ui/CaiNiaoBatchPrintDlg.h"
#include "shipping/ui/PackageConsignmentOutputDlg.h"
#include "shipping/ui/PackageRemoveOutputDlg.h"
#include "shipping/ui/PackageSetConsignFlagOutputDlg.h"
#include "trades/ui/ListWindowServices.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

namespace {

PackageListServices& Current()
{
    static PackageListServices services = DefaultPackageListServices();
    return services;
}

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
    return services;
}

const PackageListServices& GetPackageListServices()
{
    return Current();
}

void SetPackageListServices(PackageListServices services)
{
    Current() = std::move(services);
}
