#pragma once

// What the package workspace's lists reach outside themselves beyond the
// trade database (trades/ui/ListWindowServices.h): the e-waybill print and
// the consign, remove and shipped-mark windows of a package filter, the platform's current time for
// the batch stamps, the message box of a command that has nothing to act on, the package export and
// the express summary. The program's windows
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
};

PackageListServices DefaultPackageListServices();
const PackageListServices& GetPackageListServices();
void SetPackageListServices(PackageListServices services);
