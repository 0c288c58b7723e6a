/*
 * Sends supplementary orders through ApplyGiftSupplementOrder and checks the three places an order
 * can leave traces: the waybill request at the fake gift site, the package table of the gift
 * database, and waybill_uncancelled in the trade database. The waybill is bought before the parcel
 * is stored, so many tests break the second step, with a dropped table or a refusing trigger, and
 * look at what becomes of the number already paid for. Order text, error text and stored rows are
 * compared in full, since users act on them. The fake site derives each unscripted number from the
 * order number, which makes the expected values predictable.
 */
#include "goods/GiftSupplementOrder.h"

#include "common/ManualResetEvent.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/goods/GiftSupplementTestSupport.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using daxfake::FakeGiftSite;
using daxfake::FakePlatformRelay;
using namespace daxtest;

namespace {

// Expected rows are written as one text with a bar between columns, so this order has to match
// them. Empty columns show as adjacent bars; in the typed order's row these are receiver_town,
// print_data, created and modified.
constexpr const char* kRowColumns =
    "select express_code,goods_code,express_name,goods_name,price,seller_nick,buyer_nick,tids,"
    "receiver_city,receiver_detail,receiver_district,receiver_provice,receiver_town,"
    "receiver_mobile,receiver_name,receiver_phone,cp_code,waybill_code,print_data,"
    "consign_status,consign_time,memo,created,modified from package order by id";

// The apostrophe in the name would end an SQL string literal early if it were not escaped. The
// town is not set, so tests can see that an empty field is left out of the request.
const SupplementReceiver kReceiver{L"O'Neil", L"13800000001", L"0571-9",   L"浙江省",
                                   L"杭州市", L"西湖区",      L"文三路1号"};

// On the fixed clock in UTC+8: the parcels' consignment time is known.
class GiftSupplementOrderTest : public GiftSupplementTest {
protected:
    // Held as a member so that the clock stays fixed for the whole test. The stored consignment
    // time 2023-11-15 06:13:20 is 22:13:20 UTC of the day before, moved by eight hours.
    TradeClockScope m_clock{0};

    // Passes no trade database, so a waybill whose parcel cannot be stored has nowhere to be kept.
    // Tests about keeping it call ApplyGiftSupplementOrder themselves with a fourth service.
    GiftSupplementResult Apply(const GiftSupplementOrder& order, ManualResetEvent* cancel = nullptr)
    {
        return ApplyGiftSupplementOrder(order, SampleGiftExpress(), SampleGiftSender(),
                                        {&m_client, &m_gift, cancel});
    }
};

/// The request's own parameters (the signed envelope left out).
Params BusinessParams(Params params)
{
    // Works on its own copy, so the recorded call stays intact, and erasing a name that is not
    // present does nothing.
    for (const char* system :
         {"app_key", "format", "method", "sign", "sign_method", "timestamp", "v"})
        params.erase(system);
    return params;
}

// Passed to the typed order as its lookup from seller to shop id. An unknown seller gives an empty
// id, which is how the case without an account comes about.
std::wstring ShopIdOf(const std::wstring& nick)
{
    return nick == L"店铺" ? L"55" : L"";
}

} // namespace

// Checks one order from request to row. The price adds the express and goods prices of the sample,
// 350 + 120 = 470, and receiver_mask_addr joins name, mobile and detail with commas.
TEST_F(GiftSupplementOrderTest, TypedOrderSendsTheDefaultsAndStoresAParcelNeverToBeSent)
{
    const GiftSupplementResult result =
        Apply(TypedGiftSupplementOrder(L"T-1", kReceiver, L"店铺", L"买家", ShopIdOf));
    ASSERT_EQ(result.outcome, GiftSupplementOutcome::Stored) << WideToUtf8A(result.errorText);
    EXPECT_EQ(result.waybillCode, L"GWT-1");
    EXPECT_GT(result.rowId, 0);

    const auto calls = WaybillCalls();
    // Asserts instead of expecting, because the next check reads calls[0]; it also shows that one
    // order buys one waybill.
    ASSERT_EQ(calls.size(), 1u);
    // Town, oaid and the verification fields are empty and left out.
    EXPECT_EQ(BusinessParams(calls[0]),
              (Params{{"type", "TB"},
                      {"express_code", "YTO"},
                      {"goods_code", "G-7"},
                      {"sender_city", "杭州市"},
                      {"sender_detail", "文一西路 8 号"},
                      {"sender_district", "余杭区"},
                      {"sender_provice", "浙江省"},
                      {"sender_town", "五常街道"},
                      {"sender_mobile", "13911112222"},
                      {"sender_name", "O'Brien"},
                      {"sender_phone", "0571-1"},
                      {"tids", "T-1"},
                      {"shop_id", "55"},
                      {"seller_nick", "店铺"},
                      {"receiver_city", "杭州市"},
                      {"receiver_detail", "文三路1号"},
                      {"receiver_district", "西湖区"},
                      {"receiver_provice", "浙江省"},
                      {"receiver_mobile", "13800000001"},
                      {"receiver_name", "O'Neil"},
                      {"receiver_phone", "0571-9"},
                      {"receiver_mask_addr", "O'Neil,13800000001,文三路1号"}}));
    // Price = express + goods; the consignment time is the local time now.
    EXPECT_EQ(Rows(kRowColumns),
              (std::vector<std::string>{
                  "YTO|G-7|圆通速递|纸巾|470|店铺|买家|T-1|杭州市|文三路1号|西湖区|浙江省||"
                  "13800000001|O'Neil|0571-9|YTO|GWT-1||NONE|2023-11-15 06:13:20|补单操作||"}));
}

TEST_F(GiftSupplementOrderTest, ShopAndSellerSentAndStoredByKindOfOrder)
{
    struct Case {
        const char* name;
        GiftSupplementOrder order;
        const char* sentShopId;
        const char* sentSellerNick;
        const char* storedNicks; ///< seller|buyer
    };
    // A typed order sends the shop id found for its seller, or the default shop when none is
    // found. An imported order sends shop 0 and a fixed seller name, yet both nicks in its stored
    // row stay empty, so what is sent and what is stored have to be checked separately.
    const Case cases[] = {
        {"typed, known shop", TypedGiftSupplementOrder(L"A1", kReceiver, L"店铺", L"b", ShopIdOf),
         "55", "店铺", "店铺|b"},
        // The gift site files an order without shop under its default shop.
        {"typed, no account", TypedGiftSupplementOrder(L"A2", kReceiver, L"别家", L"", ShopIdOf),
         "49914", "别家", "别家|"},
        {"imported", ImportedGiftSupplementOrder(L"A3", kReceiver), "0", "手工补单", "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Apply(c.order).outcome, GiftSupplementOutcome::Stored);
        // Calls pile up over the cases, so the last one belongs to the order just applied. Rows
        // pile up as well, which is why the query selects by order number.
        const Params sent = WaybillCalls().back();
        EXPECT_EQ(sent.at("shop_id"), c.sentShopId);
        EXPECT_EQ(sent.at("seller_nick"), c.sentSellerNick);
        EXPECT_EQ(Rows("select seller_nick,buyer_nick,consign_status,memo from package where "
                       "tids='" +
                       WideToUtf8A(c.order.orderNo) + "'"),
                  (std::vector<std::string>{std::string(c.storedNicks) + "|NONE|补单操作"}));
    }
}

TEST_F(GiftSupplementOrderTest, RefusedOrEmptyWaybillStoresNothing)
{
    struct Case {
        std::string answer;
        std::wstring errorText;
    };
    // The first two answers are failures of the call itself. The others are formally successful
    // but lack the number or the company, and they have to end with the same outcome so that no
    // unusable parcel is stored.
    const Case cases[] = {
        {FakePlatformRelay::ErrorAnswer(40, "missing", "isv.no-balance", "余额不足"),
         L"(40)missing(isv.no-balance)余额不足"},
        {"<html>busy</html>", L"解析json失败"},
        // A success without a waybill number is no waybill.
        {FakeGiftSite::Answer(FakeGiftSite::kWaybill, R"({"cp_code":"YTO"})"),
         L"礼品站未返回面单号"},
        {FakeGiftSite::Answer(FakeGiftSite::kWaybill, "{}"), L"礼品站未返回面单号"},
        // Nor is a number without its company: the parcel could not be shipped.
        {FakeGiftSite::Answer(FakeGiftSite::kWaybill, R"({"cp_code":"","waybill_code":"GW1"})"),
         L"礼品站未返回面单号"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        m_site.Relay().Script(FakeGiftSite::kWaybill, {{c.answer}});
        // The same order number can be used in every round because a failed purchase leaves
        // nothing behind that would make the next one a duplicate.
        const GiftSupplementResult result = Apply(ImportedGiftSupplementOrder(L"R1", kReceiver));
        EXPECT_EQ(result.outcome, GiftSupplementOutcome::NoWaybill);
        EXPECT_EQ(result.errorText, c.errorText);
        EXPECT_EQ(GiftWaybillFailedText(result.errorText), L"获取面单失败，错误：" + c.errorText);
    }
    // Counted once after the loop: a row stored by one of the rounds would still be there.
    EXPECT_EQ(Rows("select count(*) from package"), (std::vector<std::string>{"0"}));
}

TEST_F(GiftSupplementOrderTest, ParcelThatCannotBeStoredNamesItsPaidWaybill)
{
    // The database stays open, so the check before the purchase passes and the failure appears
    // only when the parcel is inserted, after the waybill was bought.
    m_gift.ExecDML("drop table package;");
    // Has to exist before the order is applied, to catch the line that names the waybill.
    LogCapture log;
    const GiftSupplementResult result = Apply(ImportedGiftSupplementOrder(L"L1", kReceiver));
    EXPECT_EQ(result.outcome, GiftSupplementOutcome::NotStored);
    EXPECT_EQ(result.waybillCode, L"GWL1");
    // Without a trade database the message can only ask the user to cancel the number, which it
    // therefore has to name.
    EXPECT_EQ(result.errorText, L"保存包裹失败，面单号GWL1未使用，请取消该面单");
    EXPECT_TRUE(log.Contains("GWL1")) << "the log keeps the waybill to cancel";
    EXPECT_EQ(WaybillCalls().size(), 1u);
}

// The gift site takes no waybill back: with the trade database at hand the
// number is kept among the uncancelled ones, which the package workspace
// lists, or the message says it could not be kept either.
TEST_F(GiftSupplementOrderTest, ParcelThatCannotBeStoredKeepsItsPaidWaybill)
{
    CUserTradeDB trade;
    ASSERT_EQ(trade.Open(L"tbtrade", 1), 1);
    // Stays dropped for both cases, so neither order can store its parcel; the cases differ in
    // whether the trade database accepts the number.
    m_gift.ExecDML("drop table package;");
    const struct {
        const char* note;
        const char* breakTable; ///< run on the trade database first
        std::wstring error;
        std::vector<std::string> kept;
    } cases[] = {
        {"kept",
         "",
         L"保存包裹失败；面单号GWL1未能保存，礼品站不能取消面单；已记入未取消面单，该订单再次提交"
         L"时使用此面单，不再需要请到礼品网取消",
         {"礼品站|GWL1|YTO"}},
        {"the table refuses it too",
         "create trigger refuse before insert on waybill_uncancelled begin "
         "select raise(abort,'refused'); end;",
         L"保存包裹失败；面单号GWL2未能保存，礼品站不能取消面单；请到礼品网取消该面单",
         {"礼品站|GWL1|YTO"}},
    };
    int order = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // The trigger is created between the two orders, so GWL1 is already recorded when inserts
        // start to be refused. That is why the second case still lists GWL1 and not GWL2.
        if (*row.breakTable != '\0') {
            ASSERT_GE(trade.ExecDML(row.breakTable), 0);
        }
        // Gives L1 and then L2. With the same number twice, the second order would come upon the
        // waybill kept for the first instead of buying one.
        const std::wstring orderNo = L"L" + std::to_wstring(++order);
        const GiftSupplementResult result = ApplyGiftSupplementOrder(
            ImportedGiftSupplementOrder(orderNo, kReceiver), SampleGiftExpress(),
            SampleGiftSender(), {&m_client, &m_gift, nullptr, &trade});
        EXPECT_EQ(result.outcome, GiftSupplementOutcome::NotStored);
        EXPECT_EQ(result.errorText, row.error);
        EXPECT_EQ(JoinedRows(trade, "select seller_nick,waybill_code,cp_code from "
                                    "waybill_uncancelled order by id"),
                  row.kept);
    }
}

// An order sent again after its parcel could not be stored asks the gift
// site nothing when the request is the same (its kept waybill holds the
// parcel) and is refused, naming the waybill, when the receiver changed;
// another order buys its own.
TEST_F(GiftSupplementOrderTest, AnOrderSentAgainUsesItsKeptWaybillInsteadOfBuyingAnother)
{
    CUserTradeDB trade;
    ASSERT_EQ(trade.Open(L"tbtrade", 1), 1);
    // Differs from the first receiver in the mobile alone, which is enough for the kept waybill to
    // no longer fit the request.
    SupplementReceiver moved = kReceiver;
    moved.mobile = L"13800000002";
    const struct {
        const char* note;
        GiftSupplementOrder again;
        GiftSupplementOutcome outcome;
        std::wstring waybill;   ///< of the result
        std::wstring errorText; ///< of the result
        size_t bought;          ///< waybill calls of the second order
        std::vector<std::string> packages;
        std::vector<std::string> kept;
        // Leaves the refusing trigger in place for the second attempt too.
        bool stillFull = false; ///< the second parcel cannot be stored either
        /// A parcel holds the kept number: a run ended after its store.
        bool storedMeanwhile = false;
    } cases[] = {
        {"the same order and receiver",
         ImportedGiftSupplementOrder(L"L1", kReceiver),
         GiftSupplementOutcome::Stored,
         L"GWL1",
         L"",
         0,
         {"L1|YTO|GWL1|13800000001"},
         {}},
        {"the same order, another mobile",
         ImportedGiftSupplementOrder(L"L1", moved),
         GiftSupplementOutcome::NoWaybill,
         L"",
         L"重复申请面单，订单号：L1 面单号：YTO:GWL1未能保存，此后收件人或物流已改；请到礼品网"
         L"使用或取消该面单",
         0,
         {},
         {"礼品站|GWL1|L1"}},
        {"another order",
         ImportedGiftSupplementOrder(L"L2", kReceiver),
         GiftSupplementOutcome::Stored,
         L"GWL2",
         L"",
         1,
         {"L2|YTO|GWL2|13800000001"},
         {"礼品站|GWL1|L1"}},
        {"the same order while the disk is still full: the number stays kept",
         ImportedGiftSupplementOrder(L"L1", kReceiver),
         GiftSupplementOutcome::NotStored,
         L"GWL1",
         L"保存包裹失败；面单号GWL1未能保存，礼品站不能取消面单；已记入未取消面单，该订单再次提交"
         L"时使用此面单，不再需要请到礼品网取消",
         0,
         {},
         {"礼品站|GWL1|L1"},
         true},
        {"the same order, stored by a run that ended before the number was released",
         ImportedGiftSupplementOrder(L"L1", kReceiver),
         GiftSupplementOutcome::NoWaybill,
         L"",
         L"重复申请面单，移步历史清单里查看。订单号：L1 面单号：YTO:GWL1",
         0,
         {"L1|YTO|GWL1|13800000001"},
         {},
         false,
         true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Every round starts from the same state: nothing kept, no parcels, and a trigger that
        // refuses new ones. The trigger acts on inserts, so it does not hinder the delete in the
        // same batch.
        ASSERT_GE(trade.ExecDML("delete from waybill_uncancelled;"), 0);
        ASSERT_GE(m_gift.ExecDML("delete from package;create trigger refuse before insert on "
                                 "package begin select raise(abort,'disk full'); end;"),
                  0);
        const GiftSupplementServices services{&m_client, &m_gift, nullptr, &trade};
        // The first attempt buys GWL1 for order L1, fails to store the parcel, and leaves the
        // number kept. The second attempt in the round is measured against that.
        ASSERT_EQ(ApplyGiftSupplementOrder(ImportedGiftSupplementOrder(L"L1", kReceiver),
                                           SampleGiftExpress(), SampleGiftSender(), services)
                      .outcome,
                  GiftSupplementOutcome::NotStored);
        if (!row.stillFull) {
            ASSERT_GE(m_gift.ExecDML("drop trigger refuse;"), 0);
        }
        // Writes the parcel by hand while the number is still kept, as if a run had ended between
        // those two steps. The trigger has to be gone by now, or it would refuse this insert as
        // well.
        if (row.storedMeanwhile) {
            ASSERT_GE(m_gift.ExecDML("insert into package(tids,cp_code,waybill_code,"
                                     "receiver_mobile) values('L1','YTO','GWL1','13800000001');"),
                      1);
        }
        // Taken after the first attempt, so the difference counts the purchases of the second one
        // alone: 0 when L1 comes again, 1 for L2.
        const size_t before = WaybillCalls().size();

        const GiftSupplementResult result =
            ApplyGiftSupplementOrder(row.again, SampleGiftExpress(), SampleGiftSender(), services);
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_EQ(result.waybillCode, row.waybill);
        EXPECT_EQ(result.errorText, row.errorText);
        EXPECT_EQ(WaybillCalls().size(), before + row.bought);
        EXPECT_EQ(Rows("select tids,cp_code,waybill_code,receiver_mobile from package"),
                  row.packages);
        // A kept number disappears once a parcel holds it, whether this attempt stored that parcel
        // or found it already there. It stays when the receiver changed, when storing fails again,
        // and when a different order is sent.
        EXPECT_EQ(JoinedRows(trade, "select seller_nick,waybill_code,tids from "
                                    "waybill_uncancelled order by id"),
                  row.kept);
        // Only the round with stillFull still has the trigger here. If it survived, creating it
        // again in a further round would fail, hence the tolerant form.
        ASSERT_GE(m_gift.ExecDML("drop trigger if exists refuse;"), 0);
    }
}

TEST_F(GiftSupplementOrderTest, StopDuringTheCallNamesTheOrderThatMayBeCharged)
{
    // The answer comes well after the stop at 100 ms. By then the request has left, so the site
    // may have issued and charged a waybill that the program will not see.
    m_site.Relay().Script(
        FakeGiftSite::kWaybill,
        {{FakeGiftSite::Answer(FakeGiftSite::kWaybill, R"({"cp_code":"YTO","waybill_code":"W"})"),
          200, 600}});
    ManualResetEvent stop;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop.Set();
    });
    const GiftSupplementResult result =
        Apply(ImportedGiftSupplementOrder(L"S-9", kReceiver), &stop);
    stopper.join();
    EXPECT_EQ(result.outcome, GiftSupplementOutcome::NoWaybill);
    // The text has to name the order, because no waybill number is known and the order number is
    // what the user can look up on the gift site.
    EXPECT_NE(result.errorText.find(L"S-9"), std::wstring::npos) << WideToUtf8A(result.errorText);
    EXPECT_NE(result.errorText.find(L"礼品网核对"), std::wstring::npos);
    EXPECT_EQ(Rows("select count(*) from package"), (std::vector<std::string>{"0"}));
}

TEST_F(GiftSupplementOrderTest, DatabaseThatCannotOpenBuysNoWaybill)
{
    // A plain file sits where the database folder should be, so no folder can be made beneath it
    // and the open has to fail.
    const auto blocker = m_root / "not-a-folder";
    std::ofstream(blocker) << "x";
    SetDatabaseRootFolder(blocker);
    // A new object is needed, since the fixture's m_gift was opened in SetUp before the root
    // folder changed.
    CGiftDB closed;
    const GiftSupplementResult result =
        ApplyGiftSupplementOrder(ImportedGiftSupplementOrder(L"D1", kReceiver), SampleGiftExpress(),
                                 SampleGiftSender(), {&m_client, &closed, nullptr});
    EXPECT_EQ(result.outcome, GiftSupplementOutcome::NoWaybill);
    EXPECT_EQ(result.errorText, L"打开礼品数据库失败");
    // Shows the order of steps: the database is opened before the site is asked, so a failure at
    // this point costs nothing.
    EXPECT_TRUE(WaybillCalls().empty());
}
