/*
 * Gets an e-waybill for each waiting row of an imported address list. OnStartStop makes sure a
 * template is loaded and then leaves starting and stopping to the base, whose task is
 * ProcessRecords. That loop calls ProcessRow for one position after another until it returns false
 * or an event ends the run. The worker reads express_template during the run, so it must not
 * change meanwhile.
 */
#include "shipping/ui/WaybillImportAddressTxtDlg.h"

#include "common/TimeTexts.h"
#include "db/UserDB.h"
#include "packages/BuildRunSink.h"

#include <wx/msgdlg.h>

CWaybillImportAddressTxtDlg::CWaybillImportAddressTxtDlg(wxWindow* parent, CUserDB& db,
                                                         const PlatformCallContext& context)
    : CImportAddressTxtDlgBase(parent), m_db(db), m_context(context)
{
}

void CWaybillImportAddressTxtDlg::OnStartStop()
{
    // A nonzero id means the template is already loaded. The same button also stops a run, and
    // that press must not open the chooser.
    if (template_id != 0) {
        CImportAddressTxtDlgBase::OnStartStop();
        return;
    }
    const std::optional<int> chosen = m_chooseTemplate ? m_chooseTemplate(this) : std::nullopt;
    if (!chosen)
        return;
    if (LoadExpressPrintTemplate(m_db, *chosen, express_template) != 1) {
        // The next press opens the chooser again.
        ShowBox(kNoTemplateText, wxICON_INFORMATION);
        return;
    }
    // Set only after the load succeeded; set earlier, a failed load would let the next press skip
    // the chooser.
    template_id = *chosen;
    CImportAddressTxtDlgBase::OnStartStop();
}

void CWaybillImportAddressTxtDlg::ProcessRecords()
{
    if (!m_db.IsOpened())
        m_db.OpenOnce(L"tbtrade", 1);
    // Taken once before the loop, because a stamp formatted for each row could differ within the
    // run.
    const std::wstring batchStamp = FormatNowStamp();
    for (size_t position = 0;; ++position) {
        if (StopEvent().IsSet() || CloseEvent()->IsSet()) {
            AppendLog(L"中断退出任务！！！\r\n");
            return;
        }
        if (!ProcessRow(position, batchStamp))
            return;
    }
}

bool CWaybillImportAddressTxtDlg::ProcessRow(size_t position, const std::wstring& batchStamp)
{
    RowSnapshot row;
    if (!ReadRow(position, row) || !row.record)
        return false;
    // A row that has its waybill never asks for a second one.
    if (!row.waiting)
        return true;

    SupplementShipment shipment;
    shipment.batchStamp = batchStamp;
    shipment.sellerNick = express_template.seller_nick;
    shipment.orderNo = row.orderNo;
    shipment.receiver = row.receiver;
    // The service gets the close event, not the stop event: after a stop the current row is still
    // finished, and the loop ends before the next.
    const SupplementWaybillServices services{&m_db, &m_context, m_userIdOfNick, CloseEvent()};
    const SupplementWaybillResult result =
        ApplySupplementWaybill(express_template, shipment, services);
    const int number = static_cast<int>(position) + 1;
    const bool stored = result.outcome == SupplementWaybillOutcome::Stored;
    if (stored)
        AppendLog(L" " + std::to_wstring(number) + L"  补单成功  单号：" + result.waybillCode +
                  L"\r\n");
    else
        AppendLog(std::to_wstring(number) + L" 记录获取面单失败，错误：" + result.errorText +
                  L"\r\n");
    // The id is captured by value because result ends with this call. The list belongs to the UI
    // thread, so it is changed in the callback and not here on the worker.
    MarkRow(position, row.record, stored, stored ? result.waybillCode : result.errorText,
            [this, id = result.packageId] { new_package_ids.push_back(std::to_wstring(id)); });
    return true;
}
