/*
 * Runs the two supplementary-order commands, typed and imported, on the trade database with one
 * shared set of services for choosing a template and printing. A run that reports success is
 * followed by a refresh of the package list on screen.
 */
#include "app/SupplementOrderFrameCommands.h"

#include "db/DatabaseGlobals.h"
#include "db/UserTradeDB.h"
#include "printing/ui/CaiNiaoBatchPrintDlg.h"
#include "printing/ui/SelectExpressTemplateDialog.h"
#include "shipping/SupplementOrderNumbers.h"
#include "shipping/SupplementWaybill.h"
#include "shipping/ui/SupplementOrderCommands.h"
#include "ui/DReportFrameBase.h"
#include "ui/Workspaces.h"

namespace {

constexpr int kManualSupplement = 32875;
constexpr int kImportedSupplement = 32895;

// Expects an open trade database: both handlers check that first. The number check is installed
// again at each run, on the shared number source.
SupplementOrderServices ProgramServices()
{
    // New order numbers are drawn again when a stored package has them.
    SupplementOrderNumbers().SetStoredCheck(
        [](const std::wstring& orderNo) { return IsStoredPackageOrderNo(g_TradeDB, orderNo); });
    SupplementOrderServices services;
    services.chooseTemplate = [](wxWindow* parent) -> std::optional<int> {
        CSelectExpressTemplateDialog chooser(parent, g_TradeDB);
        // Cancelling gives nullopt, so no template id has to double as "none chosen".
        if (chooser.DoModal() != wxID_OK)
            return std::nullopt;
        return chooser.GetTemplateId();
    };
    services.printWaybills = [](const std::wstring& filter) {
        CCaiNiaoBatchPrintDlg dialog(g_TradeDB, nullptr);
        // Set before the dialog is shown, so it opens with the new packages' filter.
        dialog.SetFilter(filter);
        dialog.ShowModal();
    };
    return services;
}

// The list frame in the package workspace's right column, package or batch list.
void RefreshPackageList(CMainFrame& frame)
{
    CPackageFrame* workspace = frame.PackageWorkspace();
    // Without the workspace or its splitter there is no list to refresh, which is not an error.
    if (!workspace || !workspace->Splitter())
        return;
    // The cast gives null for an empty pane or another kind of frame, and the refresh is then
    // skipped.
    if (auto* list = dynamic_cast<CDReportFrameBase*>(workspace->Splitter()->PaneFrame()))
        list->ExecuteCommand(ReportFrameCommand::Refresh);
}

} // namespace

void SetSupplementOrderCommands(MainFrameSetup& setup)
{
    setup.commands[kManualSupplement] = [](CMainFrame& frame) {
        // Evaluated left to right: open the database, run the order, and refresh only if the run
        // returned true.
        if (EnsureTradeDBOpen() && RunManualSupplementOrder(g_TradeDB, ProgramServices()))
            RefreshPackageList(frame);
    };
    setup.commands[kImportedSupplement] = [](CMainFrame& frame) {
        if (EnsureTradeDBOpen() && RunImportedSupplementOrders(g_TradeDB, ProgramServices()))
            RefreshPackageList(frame);
    };
}
