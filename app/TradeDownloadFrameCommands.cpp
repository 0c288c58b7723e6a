/*
 * Fills the main frame's command table with the trade download handlers. The handlers build their
 * dialogs on the stack and run them modally, so a dialog and its inputs last until the user closes
 * it. Shop lists are read when a command runs, not when the table is filled.
 */
#include "app/TradeDownloadFrameCommands.h"

#include "common/MainFrameCommands.h"
#include "search/SellerMemoJobs.h"
#include "trades/DownloadRangeChoices.h"
#include "trades/ui/DownloadRDSTradeItemDlg.h"
#include "trades/ui/DownloadTBTradeItemFromTidsDlg.h"
#include "trades/ui/DownloadTBTradeShortItemDlg.h"
#include "trades/ui/DownloadTradesDlg.h"
#include "trades/ui/InputTradeTidsDlg.h"

void SetTradeDownloadCommands(MainFrameSetup& setup)
{
    setup.commands[MainCommand::DownloadIncremental] = [](CMainFrame&) {
        std::vector<std::wstring> shops = ActiveTradeShopNicks();
        if (shops.empty())
            return;
        CDownloadTBTradeShortItemDlg dialog(nullptr);
        // The list has to be in place before ShowModal, which returns only once the dialog is
        // closed.
        dialog.ShopList() = std::move(shops);
        dialog.ShowModal();
    };
    // Nothing in the program issues this command.
    setup.commands[MainCommand::DownloadRelay] = [](CMainFrame&) {
        std::vector<std::wstring> shops = ActiveTradeShopNicks();
        if (shops.empty())
            return;
        CDownloadRDSTradeItemDlg dialog(nullptr, std::move(shops), DefaultPlatformCallContext());
        dialog.ShowModal();
    };
    setup.commands[MainCommand::DownloadByCondition] = [](CMainFrame& frame) {
        CDownloadTradesDlg dialog(&frame);
        dialog.ShowModal();
    };
    setup.commands[MainCommand::DownloadTradeIds] = [](CMainFrame& frame) {
        CInputTradeTidsDlg input(&frame, ActiveTradeShopNicks());
        input.SetTitleText(kGivenTradesInputTitle);
        // Cancel or closing the window ends the command before the download dialog is built.
        if (input.ShowModal() != wxID_OK)
            return;
        // The input dialog is closed but still exists here, so its shop and typed text can be
        // read.
        CDownloadTBTradeItemFromTidsDlg output(
            nullptr, {input.ShopNick(), SplitTypedOrderNumbers(input.TidText())},
            DefaultPlatformCallContext());
        output.ShowModal();
    };
}
