#pragma once

// What the package workspace's lists reach outside themselves beyond the
// trade database (trades/ui/ListWindowServices.h): the e-waybill print of a
// package filter, the platform's current time for the batch stamps and the
// message box of a command that has nothing to act on. The program's windows
// take the defaults; tests set their own. UI thread only.

#include <functional>
#include <string>

class wxWindow;

struct PackageListServices {
    /// Runs the e-waybill batch print (or its preview) of the packages the
    /// filter selects, modally; true when it ended with OK.
    std::function<bool(wxWindow* parent, const std::wstring& filter, bool preview)> printWaybills;
    /// The platform's current time text.
    std::function<std::wstring()> now;
    /// Tells the user why a command did nothing.
    std::function<void(wxWindow* parent, const std::wstring& message)> tell;
};

PackageListServices DefaultPackageListServices();
const PackageListServices& GetPackageListServices();
void SetPackageListServices(PackageListServices services);
