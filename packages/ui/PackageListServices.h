#pragma once

// What the package workspace's lists reach outside themselves beyond the
// trade database (trades/ui/ListWindowServices.h): the e-waybill print and
// the consign, remove and shipped-mark windows of a package filter, the platform's current time for
// the batch stamps, the message box of a command that has nothing to act on, the package export and
// the express summary, the delivery-note template choice, manager and print. The program's windows
// take the defaults; tests set their own. UI thread only.

#include <functional>
#include <string>
#include <vector>

class wxWindow;

/// The package task windows a list opens on a package filter.
enum class PackageTask { Consign, ConsignExtraWaybill, Remove, MarkConsigned };

struct PackageListServices {
    /// Runs the e-waybill batch print (or its preview) of the packages the
    /// filter selects, modally; true when it ended with OK.
    std::function<bool(wxWindow* parent, const std::wstring& filter, bool preview)> printWaybills;
    /// Runs the task's window modally on the packages the filter selects;
    /// true when it ended with OK.
    std::function<bool(wxWindow* parent, PackageTask task, const std::wstring& filter)>
        runPackageTask;
    /// The platform's current time text.
    std::function<std::wstring()> now;
    /// Tells the user why a command did nothing.
    std::function<void(wxWindow* parent, const std::wstring& message)> tell;
    /// Runs the package CSV export of the keys, modally.
    std::function<void(std::vector<std::wstring> keys)> exportPackages;
    /// Opens the express summary window of the package ids.
    std::function<void(const std::vector<std::wstring>& ids)> openExpressSummary;
    /// The delivery-note template of a print: 0 none exists, -1 cancelled.
    std::function<int(wxWindow* parent)> chooseInvoiceTemplate;
    /// Runs the delivery-note template manager modally.
    std::function<void()> manageInvoiceTemplates;
    /// Runs the delivery-note print (partner: the partner's) of the template
    /// over the packages the filter selects, modally; true when it ended with OK.
    std::function<bool(int templateId, const std::wstring& filter, bool partner)> printInvoices;
};

/// The template a delivery-note print uses: the chosen id; when none exists
/// the manager runs instead and the result is 0; -1 when cancelled.
int ChooseInvoiceTemplateOrManage(wxWindow* parent);

PackageListServices DefaultPackageListServices();
const PackageListServices& GetPackageListServices();
void SetPackageListServices(PackageListServices services);
