/*
 * Turns a command id into one modal scan window. RunScanCommand finds the id in kCommands, derives
 * the code kind from that row, lets MakeWindow build the matching dialog and blocks in ShowModal
 * until it ends. The services are moved from the caller into the window, which uses them for as
 * long as it lives.
 */
#include "shipping/ui/ScanCommands.h"

#include <memory>

namespace {

enum class ScanAction { Express, Invoice, Consign };

struct ScanCommand {
    int id;
    ScanAction action;
    bool byPackage;
};

constexpr ScanCommand kCommands[] = {
    {32863, ScanAction::Express, false}, {32864, ScanAction::Express, true},
    {32859, ScanAction::Invoice, false}, {32861, ScanAction::Invoice, true},
    {32858, ScanAction::Consign, false}, {32855, ScanAction::Consign, true},
};

std::unique_ptr<CScanInputTextPackageDlg> MakeWindow(wxWindow* parent, ScanAction action,
                                                     ScanCodeKind kind, ScanWindowServices services)
{
    switch (action) {
    case ScanAction::Express:
        return std::make_unique<CPrintExpressScanInputTextDlg>(parent, kind, std::move(services));
    case ScanAction::Invoice:
        return std::make_unique<CPrintInvoiceScanInputTextDlg>(parent, kind, std::move(services));
    case ScanAction::Consign:
        break;
    }
    return std::make_unique<CConsignmentScanInputTextDlg>(parent, kind, std::move(services));
}

} // namespace

bool RunScanCommand(wxWindow* parent, int command, int pelkPlug, ScanWindowServices services)
{
    for (const ScanCommand& entry : kCommands) {
        if (entry.id != command)
            continue;
        // pelkPlug matters only for the byPackage rows: 32864 asks PackageScanKind, while 32863
        // scans WaybillCode whatever its value.
        const ScanCodeKind kind =
            entry.byPackage ? PackageScanKind(pelkPlug) : ScanCodeKind::WaybillCode;
        std::unique_ptr<CScanInputTextPackageDlg> window =
            MakeWindow(parent, entry.action, kind, std::move(services));
        window->ShowModal();
        // True means the id was recognised, even when the user cancelled the window.
        return true;
    }
    return false;
}
