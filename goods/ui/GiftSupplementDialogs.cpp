/*
 * Places gift orders outside the normal list, either one typed order or a series of imported rows.
 * Both dialogs build a GiftSupplementOrder, hand it to ApplyGiftSupplementOrder with the gift site
 * and databases, and translate the outcome for the user. Only Stored counts as success. The typed
 * dialog reports through its return value and a box; the import writes a log line and marks the
 * row, then goes on.
 */
#include "goods/ui/GiftSupplementDialogs.h"

#include "common/AppUserList.h"
#include "db/DatabaseGlobals.h"
#include "goods/GiftSiteClient.h"
#include "net/PlatformCallContext.h"
#include "net/ui/PlatformCallProgressDlg.h"

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

namespace {

std::wstring AppUserIdOfNick(const std::wstring& nick)
{
    return g_AppUserList.GetAppUserIdByNick(nick);
}

/// Where a waybill no parcel could hold is kept; opened when first needed.
CUserDB* ProgramTradeDB()
{
    return OpenTradeDB(DefaultPlatformCallContext());
}

/// What a failed order says in the typed order's box and an import row's preview.
std::wstring FailureText(const GiftSupplementResult& result)
{
    // Called only for outcomes other than Stored. The text of a NotStored result is shown as it
    // is, while a missing waybill gets the wording of GiftWaybillFailedText.
    return result.outcome == GiftSupplementOutcome::NotStored
               ? result.errorText
               : GiftWaybillFailedText(result.errorText);
}

/// The import log's line of one row, before the receiver's texts.
std::wstring RowLogText(int number, const GiftSupplementResult& result)
{
    const std::wstring line = std::to_wstring(number);
    switch (result.outcome) {
    case GiftSupplementOutcome::Stored:
        // Row 3 with waybill A1 reads "补单成功 3: 单号：A1"; ProcessRow appends the receiver directly
        // after it.
        return L"补单成功 " + line + L":" + L" 单号：" + result.waybillCode;
    case GiftSupplementOutcome::NotStored:
        return L"补单失败 " + line + L"，" + result.errorText;
    // This case leaves the switch so that the final return serves it and the function returns a
    // value on every path.
    case GiftSupplementOutcome::NoWaybill:
        break;
    }
    return L"补单失败 " + line + L"，获取面单失败错误：" + result.errorText;
}

} // namespace

CGiftSupplementDialog::CGiftSupplementDialog(wxWindow* parent, const GiftExpressInfo& express,
                                             const SenderInfo& sender)
    : CInputSupplementDialog(parent), sender(sender), express(express), m_site(&g_GiftSiteClient),
      m_db(&g_GiftDB), m_userIdOfNick(AppUserIdOfNick)
{
    // The work itself returns nothing, so the progress call is always told kApiOk; the real
    // outcome reaches Apply through its captured variables.
    m_run = [](wxWindow* owner, std::function<void(ManualResetEvent*)> work) {
        RunPlatformCallWithProgress(owner, L"获取礼品面单", [work](ManualResetEvent* cancel) {
            work(cancel);
            return kApiOk;
        });
    };
}

bool CGiftSupplementDialog::Apply()
{
    const GiftSupplementOrder order =
        TypedGiftSupplementOrder(order_no,
                                 {receiver_name, receiver_mobile, receiver_phone, receiver_state,
                                  receiver_city, receiver_district, receiver_address},
                                 seller_nick, buyer_nick, m_userIdOfNick);
    GiftSupplementResult result;
    bool ran = false;
    // The work captures locals by reference, so a runner put in m_run must not return while the
    // work is still running.
    m_run(this, [&](ManualResetEvent* cancel) {
        result = ApplyGiftSupplementOrder(order, express, sender,
                                          {m_site, m_db, cancel, ProgramTradeDB()});
        ran = true;
    });
    // If the work never ran, result holds no real outcome, so the dialog stays open without an
    // error box.
    if (!ran)
        return false;
    if (result.outcome == GiftSupplementOutcome::Stored)
        return true;
    // The waybill is kept under this order: confirmed again, the same order
    // uses it, where a freshly made number would buy a second one.
    if (result.outcome == GiftSupplementOutcome::NotStored)
        OrderNoBox()->SetValue(order.orderNo);
    ShowBox(FailureText(result), wxICON_ERROR);
    return false;
}

CImportAddressTxtDlg::CImportAddressTxtDlg(wxWindow* parent, const GiftExpressInfo& express,
                                           const SenderInfo& sender)
    : CImportAddressTxtDlgBase(parent), sender(sender), express(express), m_site(&g_GiftSiteClient),
      m_db(&g_GiftDB)
{
}

void CImportAddressTxtDlg::ProcessRecords()
{
    // The loop has no upper bound: it ends on a stop, on a close, or when ProcessRow finds no
    // further row.
    for (size_t position = 0;; ++position) {
        if (StopEvent().IsSet() || CloseEvent()->IsSet())
            return;
        if (!ProcessRow(position))
            return;
    }
}

bool CImportAddressTxtDlg::ProcessRow(size_t position)
{
    RowSnapshot row;
    // False means the end of the rows, not a failure; a failed order still returns true below so
    // that the next row gets its turn.
    if (!ReadRow(position, row) || !row.record)
        return false;
    // A row that has its waybill never asks for a second one.
    if (!row.waiting)
        return true;

    const GiftSupplementResult result =
        ApplyGiftSupplementOrder(ImportedGiftSupplementOrder(row.orderNo, row.receiver), express,
                                 sender, {m_site, m_db, &StopEvent(), ProgramTradeDB()});
    const SupplementReceiver& to = row.receiver;
    // Positions count from 0 and the log from 1, so position 0 is logged as row 1.
    AppendLog(RowLogText(static_cast<int>(position) + 1, result) + to.name + to.state + to.city +
              to.mobile + L"\r\n");
    const bool stored = result.outcome == GiftSupplementOutcome::Stored;
    // The row's text is the waybill number on success and the failure text otherwise.
    MarkRow(position, row.record, stored, stored ? result.waybillCode : FailureText(result));
    return true;
}
