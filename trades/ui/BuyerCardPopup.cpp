/*
 * Fetches a trade's buyer data behind a modal progress window and shows it as a markup popup. The
 * worker's lambda fills one local answer, which is read after the modal loop ends; its result code
 * decides between the card and a warning box.
 */
#include "trades/ui/BuyerCardPopup.h"

#include "net/ui/PlatformCallProgressDlg.h"
#include "trades/BuyerCard.h"
#include "trades/ui/OrderInfoView.h"
#include "ui/ToastPopups.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

bool ShowBuyerCardPopup(wxWindow* parent, const TradeRecord& trade,
                        const DetailViewServices& services)
{
    // The worker reads its own copy: the view may load another trade while
    // the progress window runs.
    const TradeRecord record = trade;
    BuyerCardAnswer answer;
    CPlatformCallProgressDlg progress(parent, wxString::FromUTF8("查看买家信息"),
                                      [&](ManualResetEvent* cancel) {
                                          answer = DecryptBuyerCard(record, services.calls, cancel);
                                          return answer.result;
                                      });
    // Cancel is tested before the answer, so a cancelled call raises no warning.
    if (progress.ShowModal() == wxID_CANCEL)
        return false;
    if (answer.result != kApiOk) {
        ShowDialogMessage(services.message, parent, answer.errorText, wxString::FromUTF8("提示"),
                          wxOK | wxICON_EXCLAMATION);
        return false;
    }
    const wxPoint at = wxGetMousePosition();
    // The click handler holds its own copies of the settings and the opener, so it does not depend
    // on the caller's services object.
    ShowMarkupPopup(
        parent, BuildBuyerCardMarkup(answer.values),
        [settings = services.settings, open = services.openUrl](const MarkupElement& element) {
            return COrderInfoView::OnBuyerCardLinkClick(element, settings, open);
        },
        at.x, at.y);
    return true;
}
