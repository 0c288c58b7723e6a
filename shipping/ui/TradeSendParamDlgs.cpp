/*
 * Collects and checks what the user types before a consignment starts. BuildGroup creates the
 * controls and keeps pointers to them, so it must have run before OnStart reads them. OnStart
 * checks the fields in order, and the first bad one gives a warning and leaves the dialog open.
 * The result members are written only after the last check, just before EndModal(wxID_OK), so
 * callers may read the getters only after that code.
 */
#include "shipping/ui/TradeSendParamDlgs.h"

#include "common/Log.h"
#include "net/LogisticsCalls.h"
#include "shipping/AutoConsignment.h"
#include "shipping/LogisticsCompanyList.h"
#include "shipping/SellerSendSettings.h"

namespace {

constexpr const wchar_t* kAmountLabel = L"交易金额大于下面指定金额(单位元)不发货：";
// In yuan, as the label says, while the checked limit is kept in fen.
constexpr const wchar_t* kDefaultAmount = L"100";

} // namespace

CLogisticsSellerSendParamDlg::CLogisticsSellerSendParamDlg(wxWindow* parent)
    : CSendParamDlgBase(parent, L"填写商家配送发货信息", L"配送发货信息", 480, 360)
{
}

void CLogisticsSellerSendParamDlg::BuildGroup(CDTaskPanelGroup& group)
{
    AddLabel(group, L"派送员姓名（必填）：");
    m_name = AddEdit(group, kNameId);
    AddLabel(group, L"派送员手机号码（必填）：");
    m_mobile = AddEdit(group, kMobileId);
    AddLabel(group, L"特殊参数（选填）：");
    m_feature = AddEdit(group, kFeatureId);
}

void CLogisticsSellerSendParamDlg::OnStart()
{
    // The three values are matched by position and are all text, so a changed member order in
    // SellerDeliveryParams would still compile and mix them up. Trimming comes first so that a
    // name of blanks counts as empty.
    SellerDeliveryParams courier{Trimmed(m_name), Trimmed(m_mobile), Trimmed(m_feature)};
    if (courier.name.empty()) {
        Warn(L"派送员姓名必填", wxICON_ERROR);
        return;
    }
    if (courier.mobile.empty()) {
        Warn(L"派送员手机号码必填", wxICON_ERROR);
        return;
    }
    m_courier = std::move(courier);
    EndModal(wxID_OK);
}

CSpecialConsigmentParamDlg::CSpecialConsigmentParamDlg(wxWindow* parent)
    : CSendParamDlgBase(parent, L"选择物流，并填写起始快递单号", L"选择物流，并填写起始快递单号",
                        320, 320)
{
}

void CSpecialConsigmentParamDlg::BuildGroup(CDTaskPanelGroup& group)
{
    // The companies are appended in the order of LogisticsCompanyList, and OnStart uses the
    // selected index to look up the code in that same list: the third entry is index 2 and reads
    // at(2). Sorting or filtering the choice would pair a name with another company's code.
    m_company = new wxChoice(TaskPanel(), kCompanyId);
    m_company->SetFont(TaskPanel()->GetFont());
    for (const LogisticsCompanyRow& row : LogisticsCompanyList())
        m_company->Append(row.name);
    m_company->SetSelection(0);
    group.AddControlItem(m_company, kCompanyId);
    AddLabel(group, L"快递起始单号：");
    m_first = AddEdit(group, kFirstWaybillId);
    AddLabel(group, kAmountLabel);
    m_amount = AddEdit(group, kAmountId, kDefaultAmount);
}

void CSpecialConsigmentParamDlg::OnStart()
{
    // Kept as typed; trimming serves only the test for an empty field, so the range check and the
    // run get the text with its blanks.
    const std::wstring first = m_first->GetValue().ToStdWstring();
    // Blanks alone give no number either.
    if (Trimmed(m_first).empty()) {
        Warn(L"输入起始快递单号");
        return;
    }
    // A number past the 64-bit range has no next number: the run would have
    // no waybill to send.
    if (!FirstWaybillCanCount(first)) {
        Warn(kWaybillOutOfRangeText);
        return;
    }
    const int company = m_company->GetSelection();
    if (company == wxNOT_FOUND) {
        Warn(kNoCompanyText);
        return;
    }
    // Text without a number would be a limit of 0, skipping every paid trade.
    const std::optional<int64_t> limit = ReadAmountLimitFen(m_amount->GetValue().ToStdWstring());
    if (!limit) {
        Warn(kInvalidAmountText);
        return;
    }
    m_firstWaybill = first;
    // wxNOT_FOUND is -1 and would become a huge index in this cast, which is why it is turned away
    // above.
    m_companyCode = LogisticsCompanyList().at(static_cast<size_t>(company)).code;
    m_amountLimitFen = *limit;
    EndModal(wxID_OK);
}

CSpecialSellerSendParamDlg::CSpecialSellerSendParamDlg(wxWindow* parent,
                                                       std::filesystem::path settingsFile)
    : CSendParamDlgBase(parent, L"商家配送发货", L"填写商家配送发货信息", 320, 360),
      m_settingsFile(std::move(settingsFile))
{
}

void CSpecialSellerSendParamDlg::BuildGroup(CDTaskPanelGroup& group)
{
    AddLabel(group, L"派送员姓名：");
    m_nameBox = AddEdit(group, kNameId);
    AddLabel(group, L"手机号码：");
    m_mobileBox = AddEdit(group, kMobileId);
    AddLabel(group, kAmountLabel);
    m_amountBox = AddEdit(group, kAmountId, kDefaultAmount);
    // Stored values replace the defaults one by one, and an empty one leaves its box alone:
    // without a stored amount the box keeps 100. ChangeValue, unlike SetValue, sends no text
    // event.
    const SellerSendSettings stored = LoadSellerSendSettings(m_settingsFile);
    if (!stored.name.empty())
        m_nameBox->ChangeValue(stored.name);
    if (!stored.mobile.empty())
        m_mobileBox->ChangeValue(stored.mobile);
    if (!stored.amount.empty())
        m_amountBox->ChangeValue(stored.amount);
}

void CSpecialSellerSendParamDlg::OnStart()
{
    const std::wstring name = Trimmed(m_nameBox);
    if (name.empty()) {
        Warn(L"输入派送员姓名");
        return;
    }
    const std::wstring mobile = Trimmed(m_mobileBox);
    if (mobile.empty()) {
        Warn(L"输入派送员手机号码");
        return;
    }
    // The typed text is kept beside the parsed limit because the settings file stores the text,
    // which BuildGroup puts back into the box unchanged.
    const std::wstring amount = m_amountBox->GetValue().ToStdWstring();
    const std::optional<int64_t> limit = ReadAmountLimitFen(amount);
    if (!limit) {
        Warn(kInvalidAmountText);
        return;
    }
    m_name = name;
    m_mobile = mobile;
    m_amountLimitFen = *limit;
    // The run goes ahead with what was typed; the next one starts from the
    // old or default values.
    if (!SaveSellerSendSettings({name, mobile, amount}, m_settingsFile))
        LogError("sellersend.ini could not be written");
    EndModal(wxID_OK);
}
