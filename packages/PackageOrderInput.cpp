/*
 * Turns a stored package and an e-waybill template into the inputs of the waybill service: one
 * order entry, one reachability question, and the application with its sender. Receiver texts come
 * from StoredReceiverTexts, while IsOaidReceiver decides whether the oaid and trade id go along.
 * The functions keep no state and send nothing; the caller joins the order entries to the
 * application.
 */
#include "packages/PackageOrderInput.h"

#include "db/StoredReceiver.h"
#include "printing/GoodsTextRules.h"

#include <cwchar>

namespace {

// Both fields are tested because encrypt_receiver_address has two meanings: the oaid, or the plain
// address once the receiver was decrypted. Only when this returns true may that field be sent as
// an oaid.
bool HasOaid(const CPackageInfo& package)
{
    return IsOaidReceiver(package.encrypt_receiver_name, package.encrypt_receiver_address);
}

// Reads the leading number and stops at the first other character: "3" gives 3, while empty text
// or text without a leading number gives 0.
int DecimalOf(const std::wstring& text)
{
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

} // namespace

// Recipient fields are overwritten, but sub-orders and items are appended, so pass an input whose
// two lists are empty.
void FillCloudPrintOrderInput(const CPackageInfo& package, CloudPrintTradeOrderInfo& input)
{
    input.order_channels_type = L"TB";
    WaybillContact& recipient = input.recipient;
    ReceiverTexts texts = StoredReceiverTexts(package);
    recipient.name = std::move(texts.name);
    recipient.detail = std::move(texts.address);
    recipient.mobile = std::move(texts.mobile);
    recipient.phone = std::move(texts.phone);
    // Cleared first so that an input used before does not carry another receiver's oaid into a
    // package with plain data.
    recipient.oaid.clear();
    recipient.tid.clear();
    if (HasOaid(package)) {
        recipient.oaid = package.encrypt_receiver_address;
        recipient.tid = package.tid;
    }
    recipient.city = package.receiver_city;
    recipient.district = package.receiver_district;
    recipient.province = package.receiver_state;
    recipient.town = package.receiver_town;

    input.package_info.id = package.packagecode;
    input.package_info.volume = 0;
    input.package_info.weight = 0;
    // The three lists run in parallel: entry i of each describes the same sub-order. All are split
    // with the same oidcount, since the loop runs over oids and indexes the other two.
    const auto oids = SplitGoodsList(package.oids, package.oidcount);
    const auto nums = SplitGoodsList(package.nums, package.oidcount);
    const auto titles = SplitGoodsList(package.titles, package.oidcount);
    for (size_t i = 0; i < oids.size(); ++i) {
        input.trade_order_list.push_back(oids[i]);
        input.package_info.items.push_back({DecimalOf(nums[i]), titles[i]});
    }
}

// The detail and the oaid are chosen by the same rules as in FillCloudPrintOrderInput, so the
// question and the later application describe the same receiver.
ReachableJudgeQuery BuildReachableJudgeQuery(const _tag_ExpressPrintTemplate& templ,
                                             const CPackageInfo& package)
{
    ReachableJudgeQuery query;
    query.sender_province = templ.shipp_address_province;
    query.sender_city = templ.shipp_address_city;
    query.sender_area = templ.shipp_address_district;
    query.sender_town = templ.shipp_address_town;
    query.sender_detail = templ.shipp_address_detail;
    query.receiver_province = package.receiver_state;
    query.receiver_city = package.receiver_city;
    query.receiver_area = package.receiver_district;
    query.receiver_town = package.receiver_town;
    query.cp_code = templ.cp_code;
    query.receiver_detail = StoredReceiverTexts(package).address;
    if (HasOaid(package)) {
        query.receiver_oaid = package.encrypt_receiver_address;
        query.order_id = package.tid;
    }
    return query;
}

// Takes the sender's name and phone numbers too, which the reachability question does not use.
CloudPrintApplyRequest BuildCloudPrintApplyRequest(const _tag_ExpressPrintTemplate& templ)
{
    CloudPrintApplyRequest request;
    request.cp_code = templ.cp_code;
    WaybillContact& sender = request.sender;
    sender.city = templ.shipp_address_city;
    sender.detail = templ.shipp_address_detail;
    sender.district = templ.shipp_address_district;
    sender.province = templ.shipp_address_province;
    sender.town = templ.shipp_address_town;
    sender.mobile = templ.sender_mobile;
    sender.name = templ.sender_name;
    sender.phone = templ.sender_phone;
    return request;
}
