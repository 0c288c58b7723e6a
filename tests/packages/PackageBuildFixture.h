#pragma once

// The package builder's tests: the platform call fixture (loopback relay,
// shop "店铺", fresh trade database) plus an e-waybill template row, sub-order
// rows to update, packages of one or more trades, and relay answers for the
// reachability check and the waybill application.

#include "db/PackageInfoList.h"
#include "db/TidOidMap.h"
#include "net/CloudPrintApply.h"
#include "tests/net/PlatformCallTestSupport.h"

#include <regex>
#include <string>
#include <vector>

namespace daxtest {

inline constexpr const char* kWaybillGet = "cainiao.waybill.ii.get";
inline constexpr const char* kReachableJudge = "cainiao.reachable.batchjudge";
inline constexpr const char* kQimenEvents = "taobao.qimen.events.produce";
inline constexpr int kTemplateId = 7;

/// A package of the given trades, each with `oidsPerTrade` sub-orders
/// ("<tid>-1", "<tid>-2", ...), one item of each.
inline CPackageInfo MakePackage(const std::vector<std::wstring>& tids, int oidsPerTrade = 1)
{
    CPackageInfo package;
    CTidOidMap map;
    std::wstring oids, nums, titles, outers, skus, numIids;
    for (const std::wstring& tid : tids) {
        for (int i = 1; i <= oidsPerTrade; ++i) {
            const std::wstring oid = tid + L"-" + std::to_wstring(i);
            map.AddOid(tid, oid);
            auto add = [](std::wstring& list, const std::wstring& entry) {
                list += (list.empty() ? L"" : L",") + entry;
            };
            add(oids, oid);
            add(nums, std::to_wstring(i));
            add(titles, L"商品" + oid);
            add(outers, L"H" + oid);
            add(skus, L"红色");
            add(numIids, L"N" + oid);
            ++package.oidcount;
            package.goods_num += i;
        }
    }
    package.tid = tids.empty() ? L"" : tids.front();
    package.tidcount = static_cast<int>(tids.size());
    package.tidex = map.ToJson();
    package.oids = oids;
    package.nums = nums;
    package.titles = titles;
    package.outer_iids = outers;
    package.sku_property_names = skus;
    package.num_iids = numIids;
    package.seller_nick = kShop;
    package.user_id = L"99";
    package.buyer_nick = L"买家";
    package.receiver_name = L"张*";
    package.receiver_state = L"北京";
    package.receiver_city = L"北京市";
    package.receiver_district = L"朝阳区";
    package.receiver_address = L"**路";
    package.receiver_mobile = L"138****";
    package.encrypt_receiver_address = L"OAID-" + package.tid;
    return package;
}

/// The object id of the first package of an application.
inline std::string RequestedObjectId(const daxfake::RelayCall& call)
{
    auto found = call.params.find("param_waybill_cloud_print_apply_new_request");
    std::smatch match;
    static const std::regex objectId("\"object_id\":\"([^\"]*)\"");
    if (found == call.params.end() || !std::regex_search(found->second, match, objectId))
        return "";
    return match[1];
}

inline std::string WaybillAnswer(const std::string& items)
{
    return R"({"cainiao_waybill_ii_get_response":{"modules":{"waybill_cloud_print_response":[)" +
           items + "]}}}";
}

inline std::string WaybillItem(const std::string& objectId, const std::string& code,
                               const std::string& printData = R"({\"k\":1})")
{
    return R"({"object_id":")" + objectId + R"(","waybill_code":")" + code + R"(","print_data":")" +
           printData + R"(","parent_waybill_code":"P)" + code + "\"}";
}

/// Answers of a fake waybill service (AnswerEmpty) that name the request's
/// object but leave one member empty, and what becomes of the one number
/// issued: the same for every builder.
struct UnusableWaybillAnswerCase {
    const char* note;
    const char* emptyMember;
    std::vector<std::string> cancelled;
    const wchar_t* error;
    const char* applications; ///< left for a later run to find
};
inline std::vector<UnusableWaybillAnswerCase> UnusableWaybillAnswerCases()
{
    return {
        {"no number: nothing to cancel, the application is asked again later",
         "waybill_code",
         {},
         L"服务器返回数据为空",
         "1"},
        {"a number without print data is cancelled",
         "print_data",
         {"YT1"},
         L"电子面单返回数据中没有本包裹的面单；面单号YT1未能保存，已在平台取消",
         "0"},
    };
}

inline std::string ReachableAnswer(bool served, const std::string& reason = "")
{
    return R"({"cainiao_reachable_batchjudge_response":{"reachable_service_waybill_response_dto":[{"success":")" +
           std::string(served ? "true" : "false") + R"(","error_message":")" + reason + "\"}]}}";
}

class PackageBuildTest : public PlatformCallTest {
protected:
    void SetUp() override
    {
        PlatformCallTest::SetUp();
        ASSERT_GT(m_db.ExecInsert(
                      "insert into custom_express_print_templates(id,state,name,position,"
                      "seller_nick,user_id,logistics_name,cp_code,template_url,printer_name,"
                      "print_trade_keys,print_splitchar,shipp_address_province,sender_name,"
                      "service_info,branch_name,shipp_address_detail,sender_mobile) "
                      "values(7,1,'圆通<一联>',1,'店铺','99','圆通','YTO',"
                      "'http://tpl/1','打印机',176,',','浙江省','王五','<xml_data></xml_data>',"
                      "'西湖网点','文三路1号','13800000000');"),
                  0);
        // Every application is answered with one waybill for its package.
        m_relay.Respond(kWaybillGet, [this](const daxfake::RelayCall& call) {
            const std::string id = RequestedObjectId(call);
            return daxfake::RelayAnswer{WaybillAnswer(WaybillItem(id, "YT" + id))};
        });
        m_relay.Respond(kReachableJudge, [](const daxfake::RelayCall&) {
            return daxfake::RelayAnswer{ReachableAnswer(true)};
        });
    }

    /// Sub-order rows for the package's sub-orders.
    void AddOrderRows(const CPackageInfo& package)
    {
        CTidOidMap map;
        map.FromJson(package.tidex);
        std::vector<CPackageOid> pairs;
        map.ToPackageOidList(pairs);
        for (const CPackageOid& pair : pairs)
            ASSERT_GT(m_db.ExecInsertWide(L"insert into tradeorder(tid,oid) values('" + pair.tid +
                                          L"','" + pair.oid + L"');"),
                      0);
    }
    std::string Count(const std::string& table) { return Rows("select count(*) from " + table)[0]; }
};

} // namespace daxtest
