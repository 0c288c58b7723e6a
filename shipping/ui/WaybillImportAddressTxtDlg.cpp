#include "shipping/ui/WaybillImportAddressTxtDlg.h"

#include "common/TimeTexts.h"
#include "db/UserDB.h"
#include "packages/BuildRunSink.h"
#include "shipping/ui/AddressReportCtrl.h"
#include "ui/DReportRows.h"

#include <memory>
#include <wx/msgdlg.h>

CWaybillImportAddressTxtDlg::CWaybillImportAddressTxtDlg(wxWindow* parent, CUserDB& db,
                                                         const PlatformCallContext& context)
    : CImportAddressTxtDlgBase(parent), m_db(db), m_context(context)
{
}

void CWaybillImportAddressTxtDlg::OnStartStop()
{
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
    template_id = *chosen;
    CImportAddressTxtDlgBase::OnStartStop();
}

void CWaybillImportAddressTxtDlg::ProcessRecords()
{
    if (!m_db.IsOpened())
        m_db.OpenOnce(L"tbtrade", 1);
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
    struct Step {
        CImportAddressRecord* record = nullptr;
        bool waiting = false;
        SupplementShipment shipment;
    };
    auto step = std::make_shared<Step>();
    step->shipment.batchStamp = batchStamp;
    step->shipment.sellerNick = express_template.seller_nick;
    const bool read = RunOnWindow([step, position](CImportAddressTxtDlgBase& dialog) {
        const std::vector<CImportAddressRecord*> records = dialog.Records();
        if (position >= records.size())
            return;
        // The cells as they stand: corrections made in the list count.
        step->record = records[position];
        step->waiting = step->record->import_state == CImportAddressRecord::kWaiting;
        step->shipment.orderNo = step->record->order_no;
        step->shipment.receiver = step->record->Receiver();
    });
    if (!read || !step->record)
        return false;
    // A row that has its waybill never asks for a second one.
    if (!step->waiting)
        return true;

    const SupplementWaybillServices services{&m_db, &m_context, m_userIdOfNick, CloseEvent()};
    const SupplementWaybillResult result =
        ApplySupplementWaybill(express_template, step->shipment, services);
    const int number = static_cast<int>(position) + 1;
    if (result.outcome == SupplementWaybillOutcome::Stored)
        AppendLog(L" " + std::to_wstring(number) + L"  补单成功  单号：" + result.waybillCode +
                  L"\r\n");
    else
        AppendLog(std::to_wstring(number) + L" 记录获取面单失败，错误：" + result.errorText +
                  L"\r\n");
    RunOnWindow([step, position, result](CImportAddressTxtDlgBase& base) {
        auto& dialog = static_cast<CWaybillImportAddressTxtDlg&>(base);
        // The record is found again by identity: only the run changes the list now.
        const std::vector<CImportAddressRecord*> records = dialog.Records();
        if (position >= records.size() || records[position] != step->record)
            return;
        CImportAddressRecord& record = *step->record;
        if (result.outcome == SupplementWaybillOutcome::Stored) {
            record.import_state = CImportAddressRecord::kDone;
            record.waybill_code.SetValue(result.waybillCode);
            record.m_errorMark = 0;
            record.m_previewText.clear();
            record.ShowPreview(false);
            dialog.new_package_ids.push_back(std::to_wstring(result.packageId));
            // The row keeps its height: only its cells are drawn again.
            dialog.RedrawListSoon();
        } else {
            record.waybill_code.SetValue(L"失败");
            record.m_previewText = result.errorText;
            record.m_errorMark = 1;
            record.ShowPreview(true);
            dialog.List()->GetRowsWindow()->HeightsChanged();
        }
    });
    return true;
}
