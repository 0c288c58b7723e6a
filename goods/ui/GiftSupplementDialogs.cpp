#include "goods/ui/GiftSupplementDialogs.h"

#include "common/AppUserList.h"
#include "db/DatabaseGlobals.h"
#include "goods/GiftSiteClient.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "shipping/ui/AddressReportCtrl.h"
#include "ui/DReportRows.h"

#include <memory>
#include <wx/msgdlg.h>

namespace {

std::wstring AppUserIdOfNick(const std::wstring& nick)
{
    return g_AppUserList.GetAppUserIdByNick(nick);
}

/// What a failed order says in the typed order's box and an import row's preview.
std::wstring FailureText(const GiftSupplementResult& result)
{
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
        return L"补单成功 " + line + L":" + L" 单号：" + result.waybillCode;
    case GiftSupplementOutcome::NotStored:
        return L"补单失败 " + line + L"，" + result.errorText;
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
    m_run(this, [&](ManualResetEvent* cancel) {
        result = ApplyGiftSupplementOrder(order, express, sender, {m_site, m_db, cancel});
        ran = true;
    });
    if (!ran)
        return false;
    if (result.outcome == GiftSupplementOutcome::Stored)
        return true;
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
    for (size_t position = 0;; ++position) {
        if (StopEvent().IsSet() || CloseEvent()->IsSet())
            return;
        if (!ProcessRow(position))
            return;
    }
}

bool CImportAddressTxtDlg::ProcessRow(size_t position)
{
    struct Step {
        CImportAddressRecord* record = nullptr;
        bool waiting = false;
        std::wstring orderNo;
        SupplementReceiver receiver;
    };
    auto step = std::make_shared<Step>();
    const bool read = RunOnWindow([step, position](CImportAddressTxtDlgBase& dialog) {
        const std::vector<CImportAddressRecord*> records = dialog.Records();
        if (position >= records.size())
            return;
        // The cells as they stand: corrections made in the list count.
        step->record = records[position];
        step->waiting = step->record->import_state == CImportAddressRecord::kWaiting;
        step->orderNo = step->record->order_no;
        step->receiver = step->record->Receiver();
    });
    if (!read || !step->record)
        return false;
    // A row that has its waybill never asks for a second one.
    if (!step->waiting)
        return true;

    const GiftSupplementResult result =
        ApplyGiftSupplementOrder(ImportedGiftSupplementOrder(step->orderNo, step->receiver),
                                 express, sender, {m_site, m_db, &StopEvent()});
    const SupplementReceiver& to = step->receiver;
    AppendLog(RowLogText(static_cast<int>(position) + 1, result) + to.name + to.state + to.city +
              to.mobile + L"\r\n");
    RunOnWindow([step, position, result](CImportAddressTxtDlgBase& dialog) {
        // The record is found again by identity: only the run changes the list now.
        const std::vector<CImportAddressRecord*> records = dialog.Records();
        if (position >= records.size() || records[position] != step->record)
            return;
        CImportAddressRecord& record = *step->record;
        if (result.outcome == GiftSupplementOutcome::Stored) {
            record.import_state = CImportAddressRecord::kDone;
            record.waybill_code.SetValue(result.waybillCode);
            record.m_errorMark = 0;
            record.m_previewText.clear();
            record.ShowPreview(false);
            // The row keeps its height: only its cells are drawn again.
            static_cast<CImportAddressTxtDlg&>(dialog).RedrawListSoon();
        } else {
            record.waybill_code.SetValue(L"失败");
            record.m_previewText = FailureText(result);
            record.m_errorMark = 1;
            record.ShowPreview(true);
            dialog.List()->GetRowsWindow()->HeightsChanged();
        }
    });
    return true;
}
