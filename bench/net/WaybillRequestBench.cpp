// The package builder applies for a batch's waybills in one request and the
// template dialogs read every stored subscription back: how fast the request
// text is built and a stored subscription is parsed.

#include "common/Base64.h"
#include "net/CloudPrintApplyJson.h"
#include "net/WaybillSubscriptionParser.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Builds a request of the given number of packages under one shared sender, one order in each.
// Object ids count from 1 and order numbers from 3000000000000000, so package 100 has object id
// 100 and order 3000000000000099. A count of zero gives the sender with no orders.
CloudPrintApplyRequest Batch(int packages)
{
    CloudPrintApplyRequest request;
    request.cp_code = L"YTO";
    request.sender = {L"杭州市",   L"文一西路969号", L"余杭区", L"浙江省",
                      L"五常街道", L"13800000000",   L"王五",   L""};
    for (int i = 0; i < packages; ++i) {
        CloudPrintTradeOrderInfo info;
        // Set first, because the package info and the recipient's OAID below both read it.
        info.object_id = std::to_wstring(i + 1);
        info.order_channels_type = L"TB";
        info.trade_order_list = {std::to_wstring(3000000000000000LL + i)};
        info.package_info = {info.object_id, {{1, L"纯棉T恤 白色 XL"}, {2, L"袜子"}}, 0, 0};
        info.recipient = {L"北京市",
                          L"朝阳区建国路88号SOHO现代城",
                          L"朝阳区",
                          L"北京",
                          L"",
                          L"13900000000",
                          L"李四",
                          L"",
                          L"OAID" + info.object_id,
                          L"1001"};
        info.template_url = L"http://cloudprint.cainiao.com/template/standard/101";
        request.trade_order_infos.push_back(std::move(info));
    }
    return request;
}

void BM_BuildCloudPrintApplyJson(benchmark::State& state)
{
    // The request is built once before the loop, so only the making of the JSON text is timed.
    const CloudPrintApplyRequest request = Batch(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildCloudPrintApplyJson(request, L"2200000000"));
    // Counts packages, not requests, so the rates for 1 and for 100 packages can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildCloudPrintApplyJson)->Arg(1)->Arg(100);

void BM_ParseWaybillSubscriptions(benchmark::State& state)
{
    std::string json =
        R"({"cp_code":"YTO","cp_type":"2","waybill_branch_account_cols":{"waybill_branch_account":[)";
    // Ten branch accounts, each with one address and one service; the comma goes before every one
    // but the first, which keeps the array valid JSON.
    for (int i = 0; i < 10; ++i)
        json +=
            std::string(i ? "," : "") +
            R"({"allocated_quantity":"100","branch_code":"B","branch_name":"网点","quantity":"57",
                    "shipp_address_cols":{"address_dto":[{"province":"浙江省","city":"杭州市","district":"滨江区","detail":"江南大道"}]},
                    "service_info_cols":{"service_info_dto":[{"service_name":"保价","service_code":"SVC",
                    "required":"true","service_attribute_dto":[{"attribute_code":"value","attribute_type":"number"}]}]}})";
    json += "]}}";
    // The parser takes the Base64 text of the JSON's UTF-8 bytes. Encoding happens here, outside
    // the timed loop.
    const std::wstring stored =
        Base64EncodeToString(json.data(), static_cast<long long>(json.size()));
    for (auto _ : state) {
        // A new object for each pass, so no pass starts with branches left by the one before.
        WaybillSubscription subscription;
        benchmark::DoNotOptimize(ParseWaybillSubscriptions(stored, subscription));
    }
}
BENCHMARK(BM_ParseWaybillSubscriptions);

} // namespace
