/*
 * Gives every command in kScanCommands the same handler, which differs only in the captured number
 * and builds its services anew for each run.
 */
#include "app/PackageScanFrameCommands.h"

#include "common/MainFrameCommands.h"
#include "db/DatabaseGlobals.h"
#include "packages/ui/ChooseInvoicePrintTemplate.h"
#include "platform/SystemSettings.h"
#include "shipping/ui/ScanCommands.h"

namespace {

ScanWindowServices ProgramScanServices(CMainFrame& frame)
{
    ScanWindowServices services;
    // Null tells the scan code that the trade database could not be opened.
    services.tradeDB = []() -> CUserDB* { return EnsureTradeDBOpen() ? &g_TradeDB : nullptr; };
    services.chooseInvoiceTemplate = [](wxWindow* parent) {
        // -1 stands in for the chooser's result when the database does not open, and no chooser is
        // shown.
        return EnsureTradeDBOpen() ? ChooseInvoicePrintTemplate(parent, g_TradeDB) : -1;
    };
    // The manager is the main frame's "发货单模板配置".
    services.manageInvoiceTemplates = [&frame](wxWindow*) {
        frame.RunCommand(MainCommand::InvoiceTemplates);
    };
    return services;
}

} // namespace

void SetPackageScanCommands(MainFrameSetup& setup)
{
    // The number is captured by value, because the loop variable is gone when the handler runs.
    for (int command : kScanCommands)
        setup.commands[command] = [command](CMainFrame& frame) {
            RunScanCommand(&frame, command, g_Settings.m_pelkPlug.load(),
                           ProgramScanServices(frame));
        };
}
