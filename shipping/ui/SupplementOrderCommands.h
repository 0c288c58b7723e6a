#pragma once

// The package workspace's supplementary-order commands, without a parent
// window as the workspace's other task windows:
//   "手工补单": the e-waybill template chooser, then the typed order; after
//               OK the new package's waybill is printed;
//   "批量补单": the receiver import; after OK with stored packages their
//               waybills are printed.
// The opener refreshes the package list afterwards. UI thread only.

#include "net/PlatformCallContext.h"

#include <functional>
#include <optional>
#include <string>

class CUserDB;
class wxWindow;

struct SupplementOrderServices {
    /// The e-waybill template chooser: the chosen id, none when cancelled.
    std::function<std::optional<int>(wxWindow* parent)> chooseTemplate;
    /// Runs the e-waybill print of the packages the filter selects, modally.
    std::function<void(const std::wstring& packageFilter)> printWaybills;
};

/// True when a package was stored (and its print ran).
bool RunManualSupplementOrder(CUserDB& db, const SupplementOrderServices& services,
                              const PlatformCallContext& context = DefaultPlatformCallContext());
/// True when packages were stored (and their print ran).
bool RunImportedSupplementOrders(CUserDB& db, const SupplementOrderServices& services,
                                 const PlatformCallContext& context = DefaultPlatformCallContext());
