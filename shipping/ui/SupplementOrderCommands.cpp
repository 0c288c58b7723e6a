/*
 * Stores supplementary orders through a dialog and then prints the waybills of the packages it
 * created. Both commands follow the same path: a template choice, a modal dialog, the new ids read
 * from its public fields, and a package filter passed to printWaybills. The manual command chooses
 * the template first, while the import dialog receives the chooser itself.
 */
#include "shipping/ui/SupplementOrderCommands.h"

#include "shipping/PackageFilter.h"
#include "shipping/ui/WaybillImportAddressTxtDlg.h"
#include "shipping/ui/WaybillSupplementDialog.h"

#include <cwchar>
#include <vector>

bool RunManualSupplementOrder(CUserDB& db, const SupplementOrderServices& services,
                              const PlatformCallContext& context)
{
    const std::optional<int> templateId =
        services.chooseTemplate ? services.chooseTemplate(nullptr) : std::nullopt;
    if (!templateId)
        return false;
    CWaybillSupplementDialog dialog(nullptr, db, context);
    dialog.template_id = *templateId;
    // OK alone is not enough: without a positive package id there is nothing to select for
    // printing.
    if (dialog.ShowModal() != wxID_OK || dialog.new_package_id <= 0)
        return false;
    if (services.printWaybills)
        services.printWaybills(SinglePackageFilter(dialog.new_package_id));
    return true;
}

bool RunImportedSupplementOrders(CUserDB& db, const SupplementOrderServices& services,
                                 const PlatformCallContext& context)
{
    CWaybillImportAddressTxtDlg dialog(nullptr, db, context);
    dialog.SetChooseTemplateFunction(services.chooseTemplate);
    if (dialog.ShowModal() != wxID_OK || dialog.new_package_ids.empty())
        return false;
    // The filter is built from the ids as numbers: only digits reach the statement.
    std::vector<int> ids;
    // wcstol reads the leading number, so "57" becomes 57, and text without one becomes 0.
    for (const std::wstring& id : dialog.new_package_ids)
        ids.push_back(static_cast<int>(std::wcstol(id.c_str(), nullptr, 10)));
    if (services.printWaybills)
        services.printWaybills(PackageIdsFilter(ids));
    return true;
}
