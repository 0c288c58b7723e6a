// The gift consignment of 1,000 ticked trades on a real display (Xvfb):
//   xvfb-run -a build/bench/goods/dax_gift_consignment_bench
// The consignment window's run against the same calls and writes made
// directly, at the loopback gift site and relay: per order the trade read,
// one waybill call, the trade_expand update, the parcel insert, the offline
// send, the shipped write-back transaction and the parcel update (four
// commits). Two rounds of both, alternating; the ratio is over their sums.
// The window run also reports the longest time one round of the UI thread's
// events took. Own main(): wx must be running first.

#include "bench/WxBench.h"
#include "bench/shipping/LoopbackConsignmentWorld.h"
#include "common/AppUserList.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/BoundStatement.h"
#include "db/CppSQLite3.h"
#include "db/GiftDB.h"
#include "goods/GiftSiteClient.h"
#include "goods/ui/GiftSendConsignmentDlg.h"
#include "net/LogisticsCalls.h"
#include "tests/fakes/FakeGiftSite.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTrades = 1000;

// Holds both databases, the loopback services and the parameters that the direct run and the
// window share, so both sides work on the same trades. Each pass has to leave it reset for the
// next.
struct World : daxbench::LoopbackConsignmentWorld {
    World() : LoopbackConsignmentWorld("dax-gift-consignment-bench")
    {
        site.AddApp(WideToUtf8A(kGiftDefaultAppKey), WideToUtf8A(kGiftDefaultAppSecret));
        // Sends requests of the gift kind to the fake site, which has just been given the default
        // key and secret.
        http.SetKindUrl(kDaxKindGift, site.ApiUrl());
        users.AddAppUser(daxbench::kBenchShop, L"99", kAppTypeTradeShop, kAppUserActive, L"");
        if (gift.Open(L"tbgift", 102) != 1)
            std::abort();
        std::string sql = "begin transaction;";
        // Trade 100007, for example, gets the sub-orders 1000071 and 1000072. The text of all
        // trades goes out as one transaction, and a failure ends the program, since nothing could
        // be measured without them.
        for (int i = 0; i < kTrades; ++i) {
            const std::string tid = std::to_string(100000 + i);
            tids.push_back(Utf8ToWide(tid));
            sql += "insert into trade(tid,seller_nick,status,receiver_name,receiver_mobile,"
                   "receiver_address,receiver_state,receiver_city,receiver_district,buyer_nick,"
                   "encrypt_receiver_address,trade_expand) values('" +
                   tid +
                   "','店铺','WAIT_SELLER_SEND_GOODS','张三','138****0000','文一路9号','浙江省',"
                   "'杭州市','西湖区','买家','OAID','');"
                   "insert into tradeorder(tid,oid,status) values('" +
                   tid + "','" + tid + "1','WAIT_SELLER_SEND_GOODS'),('" + tid + "','" + tid +
                   "2','WAIT_SELLER_SEND_GOODS');";
        }
        if (db.ExecDML(sql + "commit;") < 0)
            std::abort();
        params.express = {L"YTO-E", L"圆通礼品", L"纸巾", L"G1", L"", 300, 150};
        params.sender = {L"浙江省", L"杭州市", L"西湖区", L"", L"文三路1号", L"王五", L"139", L""};
        params.tids = tids;
    }

    // The lambda captures this and hands out a pointer to the gift member, so the World must
    // outlive every dialog that was given these peers.
    GiftConsignmentPeers Peers()
    {
        return {giftClient, users, context, [this] { return static_cast<CUserDB*>(&gift); }};
    }
    /// Every trade waiting again, no parcel.
    void Reset()
    {
        // Shipped() counts exactly what is undone here. Without this the next pass would start
        // with 1,000 shipped trades, and its check would pass whatever it did.
        db.ExecDML("update trade set trade_expand='',status='WAIT_SELLER_SEND_GOODS';"
                   "update tradeorder set waybill_code=null,status='WAIT_SELLER_SEND_GOODS';");
        gift.ExecDML("delete from package;");
    }
    // Requires both the shipped status and a filled trade_expand, so a pass that missed either
    // write on some trade does not reach kTrades.
    int Shipped()
    {
        CppSQLite3Table table =
            db.GetTable("select count(*) from trade where status='WAIT_BUYER_CONFIRM_GOODS' and "
                        "trade_expand<>'';");
        table.setRow(0);
        return std::atoi(table.getStringField(0, "0"));
    }

    daxfake::FakeGiftSite site;
    CDaxHttpClient http;
    // Constructed from http, so http has to stay declared above it: members are initialised in the
    // order of declaration.
    GiftSiteClient giftClient{http, list};
    CAppUserList users;
    CGiftDB gift;
    std::vector<std::wstring> tids;
    GiftConsignmentParams params;
};

World& TheWorld()
{
    static World* world = new World; // outlives queued calls, as the program's clients do
    return *world;
}

constexpr int kRounds = 2;
// Kept outside the benchmark functions because each round is a benchmark of its own, and the
// summary is printed after all of them. This one holds a maximum, the two below hold sums.
double g_windowUiMs = 0;
double g_directSeconds = 0; // summed over the rounds
double g_windowSeconds = 0;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

/// The request the job builds for the fixture's trades.
GiftWaybillRequest FullRequest(const GiftConsignmentParams& params, const std::wstring& tid)
{
    GiftWaybillRequest request;
    request.type = L"TB";
    request.express_code = params.express.express_code;
    request.goods_code = params.express.goods_code;
    request.sender_provice = params.sender.sender_provice;
    request.sender_city = params.sender.sender_city;
    request.sender_district = params.sender.sender_district;
    request.sender_detail = params.sender.sender_detail;
    request.sender_name = params.sender.sender_name;
    request.sender_mobile = params.sender.sender_mobile;
    request.tids = tid;
    request.shop_id = L"99";
    request.seller_nick = daxbench::kBenchShop;
    request.receiver_provice = L"浙江省";
    request.receiver_city = L"杭州市";
    request.receiver_district = L"西湖区";
    request.receiver_detail = L"文一路9号";
    request.receiver_mobile = L"138****0000";
    request.receiver_name = L"张三";
    request.oaid = L"OAID";
    request.receiver_mask_addr = L"张三,138****0000,文一路9号";
    request.verify_receiver_info = L"1";
    request.verify_mobile = L"138****0000";
    request.verify_name = L"张三";
    request.verify_buyer_nick = L"买家";
    return request;
}

void BM_CallsAndWritesDirect(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const std::wstring& tid : world.tids) {
            // Only the number of rows is used; the columns are selected so that the direct side
            // pays for the same read as the window. The request itself is filled from constants.
            CppSQLite3Table trade = world.db.GetTableWide(
                L"select receiver_city,encrypt_receiver_address,receiver_district,receiver_state,"
                L"receiver_town,encrypt_receiver_mobile,encrypt_receiver_name,"
                L"encrypt_receiver_phone,receiver_name,receiver_address,receiver_mobile,"
                L"receiver_phone,buyer_nick,seller_nick,created,modified,trade_expand from trade "
                L"where tid=" +
                SqlQuote(tid) + L" limit 1;");
            if (trade.numRows() != 1)
                state.SkipWithError("trade not found");
            WaybillReplyRecord reply;
            if (world.giftClient.GetWaybill(FullRequest(world.params, tid), nullptr, reply) !=
                kApiOk)
                state.SkipWithError("waybill call failed");
            const std::wstring now = FormatNow();
            // Joins the two parts of the reply with a colon, so "A" and "B" are stored as "A:B".
            // The same parts become the parcel's cp_code and waybill_code below.
            RunBoundStatement(world.db, "update trade set trade_expand=? where tid=?;",
                              {reply.position2 + L":" + reply.position3, tid});
            GiftPackageRow row;
            row.tids = tid;
            row.cp_code = reply.position2;
            row.waybill_code = reply.position3;
            // Keeps the new parcel's id in the row, which goes back to the gift database for the
            // update at the end of the order.
            row.id = world.gift.InsertGiftPackage(L"", row);
            if (LogisticsOfflineSendWithIdentCodes(daxbench::kBenchShop, tid, row.waybill_code,
                                                   row.cp_code, nullptr,
                                                   world.context) != kLogisticsSent)
                state.SkipWithError("send failed");
            const std::wstring quoted = SqlQuote(tid);
            // Both tables change in one transaction and so cost one commit. The time taken before
            // the first write is used for consign_time and dbmodified here and for the parcel's
            // consign_time, so they agree.
            world.db.ExecDMLWide(L"begin transaction;update tradeorder set waybill_code=" +
                                 SqlQuote(row.waybill_code) + L",cp_code=" + SqlQuote(row.cp_code) +
                                 L",consign_time=" + SqlQuote(now) + L",dbmodified=" +
                                 SqlQuote(now) + L",status='WAIT_BUYER_CONFIRM_GOODS' where tid=" +
                                 quoted +
                                 L";update trade set status='WAIT_BUYER_CONFIRM_GOODS' where "
                                 L"tid=" +
                                 quoted + L";commit;");
            row.consign_status = L"SUCCESSED";
            row.consign_time = now;
            row.memo = L"发货成功";
            world.gift.UpdateGiftPackageConsign(L"", row);
        }
        // Read before the check and the reset, so neither counts. The sum is kept apart from the
        // library's own timing because the final ratio spans the rounds.
        g_directSeconds += Seconds(Clock::now() - start);
        state.PauseTiming();
        if (world.Shipped() != kTrades)
            state.SkipWithError("trades not shipped");
        world.Reset();
        state.ResumeTiming();
    }
}

void BM_ConsignmentWindow(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        // Allocated with new because wxWidgets windows are released through Destroy(), not by
        // leaving a scope.
        auto* dialog = new CGiftSendConsignmentDlg(nullptr, world.params, world.Peers());
        dialog->SetStartDelay(0);
        wxGUIEventLoop loop;
        // Makes the loop the active one for this iteration. As it is declared after the loop, it
        // is destroyed first and puts the former loop back while this one still exists.
        wxEventLoopActivator activator(&loop);
        state.ResumeTiming();
        const auto start = Clock::now();
        dialog->Show();
        // Waits for the finished state and also for 1,002 log lines, the trades plus two, so
        // filling the log belongs to the measured time. If that number of lines changes, the
        // condition has to change with it, or it never becomes true.
        const auto longest = daxbench::DispatchUntil(loop, [dialog] {
            return dialog->State() == OutputJobState::Finished &&
                   dialog->LogList()->GetItemCount() == size_t(kTrades) + 2;
        });
        g_windowSeconds += Seconds(Clock::now() - start);
        state.PauseTiming();
        // Keeps the worst value of all passes so far, so the counter of round 2 can show a block
        // that happened in round 1.
        g_windowUiMs =
            std::max(g_windowUiMs, std::chrono::duration<double, std::milli>(longest).count());
        if (world.Shipped() != kTrades)
            state.SkipWithError("trades not shipped");
        dialog->Destroy();
        world.Reset();
        state.ResumeTiming();
    }
    state.counters["longest_ui_block_ms"] = g_windowUiMs;
}

} // namespace

int main(int argc, char** argv)
{
    // One pass of each per round, the rounds alternating, so that a change
    // in the machine's load falls on both sides alike.
    for (int round = 1; round <= kRounds; ++round) {
        // Gives every registration its own name. With two rounds the order is direct, window,
        // direct, window, each a single pass over the 1,000 trades.
        const std::string suffix = "/round:" + std::to_string(round);
        benchmark::RegisterBenchmark(("BM_CallsAndWritesDirect" + suffix).c_str(),
                                     BM_CallsAndWritesDirect)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(("BM_ConsignmentWindow" + suffix).c_str(),
                                     BM_ConsignmentWindow)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
    return daxbench::RunBenchmarksInWxApp(argc, argv, [] {
        // A filter on the command line may leave one side out; then nothing is printed and nothing
        // is divided by zero. Direct 8 s and window 10 s give 0.80.
        if (g_directSeconds > 0 && g_windowSeconds > 0)
            std::printf("gift consignment of %d trades: direct / window = %.2f (target >= 0.8), "
                        "longest UI block %.1f ms (target <= 100)\n",
                        kTrades, g_directSeconds / g_windowSeconds, g_windowUiMs);
    });
}
