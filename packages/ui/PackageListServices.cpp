#include "packages/ui/PackageListServices.h"

#include "db/RecordStatements.h"
#include "goods/ui/ExportCSVDlg.h"
#include "goods/ui/SummaryReportFrame.h"
#include "printing/ui/CaiNiaoBatchPrintDlg.h"
#include "trades/ui/ListWindowServices.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

namespace {

PackageListServices& Current()
{
    static PackageListServices services = DefaultPackageListServices();
    return services;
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
