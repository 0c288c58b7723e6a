#include "packages/PackageOrderInput.h"

#include "printing/GoodsTextRules.h"

#include <cwchar>

namespace {

bool IsDecrypted(const CPackageInfo& package)
{
    return !package.encrypt_receiver_name.empty();
}

int DecimalOf(const std::wstring& text)
{
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

} // namespace

void FillCloudPrintOrderInput(const CPackageInfo& package, CloudPrintTradeOrderInfo& input)
{
    input.order_channels_type = L"TB";
    WaybillContact& recipient = input.recipient;
    if (IsDecrypted(package)) {
        recipient.name = package.encrypt_receiver_name;
        recipient.detail = package.encrypt_receiver_address;
        recipient.mobile = package.encrypt_receiver_mobile;
        recipient.phone = package.encrypt_receiver_phone;
        recipient.oaid.clear();
        recipient.tid.clear();
    } else {
        recipient.name = package.receiver_name;
        recipient.detail = package.receiver_address;
        recipient.mobile = package.receiver_mobile;
        recipient.phone = package.receiver_phone;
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
    const auto oids = SplitGoodsList(package.oids, package.oidcount);
    const auto nums = SplitGoodsList(package.nums, package.oidcount);
    const auto titles = SplitGoodsList(package.titles, package.oidcount);
    for (size_t i = 0; i < oids.size(); ++i) {
        input.trade_order_list.push_back(oids[i]);
        input.package_info.items.push_back({DecimalOf(nums[i]), titles[i]});
    }
}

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
    if (IsDecrypted(package)) {
        query.receiver_detail = package.encrypt_receiver_address;
    } else {
        query.receiver_detail = package.receiver_address;
        query.receiver_oaid = package.encrypt_receiver_address;
        query.order_id = package.tid;
    }
    return query;
}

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
