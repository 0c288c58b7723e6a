#include "app/TradeDownloadFrameCommands.h"

#include "common/MainFrameCommands.h"
#include "trades/DownloadRangeChoices.h"
#include "trades/ui/DownloadTBTradeShortItemDlg.h"
#include "trades/ui/DownloadTradesDlg.h"

void SetTradeDownloadCommands(MainFrameSetup& setup)
{
    setup.commands[MainCommand::DownloadIncremental] = [](CMainFrame&) {
        std::vector<std::wstring> shops = ActiveTradeShopNicks();
        if (shops.empty())
            return;
        CDownloadTBTradeShortItemDlg dialog(nullptr);
        dialog.ShopList() = std::move(shops);
        dialog.ShowModal();
    };
    setup.commands[MainCommand::DownloadByCondition] = [](CMainFrame& frame) {
        CDownloadTradesDlg dialog(&frame);
        dialog.ShowModal();
    };
}
