/*
 * Turns one typed order into a stored package with an e-waybill. Apply loads the template, copies
 * the inherited input fields into a shipment and hands the work to m_run, which by default shows a
 * progress window. The work writes into Apply's local variables, so a replacement runner must not
 * return while it is still running.
 */
#include "shipping/ui/WaybillSupplementDialog.h"

#include "common/TimeTexts.h"
#include "db/UserDB.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "packages/BuildRunSink.h"

#include <wx/msgdlg.h>

CWaybillSupplementDialog::CWaybillSupplementDialog(wxWindow* parent, CUserDB& db,
                                                   const PlatformCallContext& context)
    : CInputSupplementDialog(parent), m_db(db), m_context(context)
{
    m_run = [](wxWindow* owner, std::function<void(ManualResetEvent*)> work) {
        RunPlatformCallWithProgress(owner, L"获取电子面单", [work](ManualResetEvent* cancel) {
            work(cancel);
            // Always kApiOk, since the real outcome travels in Apply's result and Apply shows the
            // error itself.
            return kApiOk;
        });
    };
}

bool CWaybillSupplementDialog::Apply()
{
    if (!m_db.IsOpened())
        m_db.OpenOnce(L"tbtrade", 1);
    SupplementShipment shipment;
    shipment.batchStamp = FormatNowStamp();
    shipment.batchCreated = FormatNow();
    _tag_ExpressPrintTemplate templ;
    if (template_id == 0 || LoadExpressPrintTemplate(m_db, template_id, templ) != 1) {
        ShowBox(kNoTemplateText, wxICON_INFORMATION);
        return false;
    }
    shipment.orderNo = order_no;
    // Matched by position, so the order must follow the receiver's members.
    shipment.receiver = {receiver_name, receiver_mobile,   receiver_phone,  receiver_state,
                         receiver_city, receiver_district, receiver_address};
    shipment.sellerNick = seller_nick;
    shipment.sellerMemo = seller_memo;

    SupplementWaybillResult result;
    bool ran = false;
    m_run(this, [&](ManualResetEvent* cancel) {
        SupplementWaybillServices services{&m_db, &m_context, m_userIdOfNick, cancel};
        result = ApplySupplementWaybill(templ, shipment, services);
        ran = true;
    });
    // Without this flag, a runner that returned without doing the work would leave a default
    // result to be read as an outcome.
    if (!ran)
        return false;
    if (result.outcome == SupplementWaybillOutcome::Stored) {
        new_package_id = result.packageId;
        return true;
    }
    ShowBox(result.errorText, wxICON_INFORMATION);
    return false;
}
