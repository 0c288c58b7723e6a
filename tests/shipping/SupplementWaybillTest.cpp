/*
 * Turns a typed supplementary order into a stored batch, a package and a platform waybill, then
 * breaks each stage in turn to see what is left behind. Apply hands the shipment, the loaded print
 * template and the services to the code under test; a fake relay answers the reachability check
 * and the waybill request, and SQL queries read the result back. The order of the stages is what
 * the tests pin down: the destination is judged, the application is saved, the waybill is
 * requested, and batch and package are stored together. When a number was issued but no package
 * holds it, it must end up either cancelled on the platform or recorded as not cancelled.
 */
#include "shipping/SupplementWaybill.h"

#include "common/Base64.h"
#include "net/WaybillCalls.h"
#include "tests/fakes/FakeWaybillService.h"
#include "tests/packages/PackageBuildFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace daxtest {
namespace {

class SupplementWaybillTest : public PackageBuildTest {
protected:
    void SetUp() override
    {
        PackageBuildTest::SetUp();
        // The template is read from the database the base set-up prepared, so this must follow it.
        // Expecting exactly 1 stops the test before an unfilled template is used.
        ASSERT_EQ(LoadExpressPrintTemplate(m_db, kTemplateId, m_template), 1);
    }

    // The apostrophes in the receiver's name and street are deliberate: they must come through the
    // SQL and the request JSON unchanged. Stamp and creation time are fixed values, so the batch
    // row can be compared as a whole.
    SupplementShipment Typed(const std::wstring& orderNo = L"1231700000000") const
    {
        SupplementShipment shipment;
        shipment.orderNo = orderNo;
        shipment.receiver = {L"O'Neil 张", L"13800000001", L"0571-1",     L"浙江省",
                             L"杭州市",    L"西湖区",      L"文三路'1'号"};
        shipment.sellerNick = kShop;
        shipment.sellerMemo = L"再发一次";
        shipment.batchStamp = L"20231115061320123";
        shipment.batchCreated = L"2023-11-15 06:13:20";
        return shipment;
    }
    // Only kShop is given a user id, 99; for another nick the lookup returns an empty text. The
    // services point at fixture members, and the struct lives just for the one call.
    SupplementWaybillResult Apply(const SupplementShipment& shipment)
    {
        const SupplementWaybillServices services{
            &m_db, &m_context, [](const std::wstring& nick) { return nick == kShop ? L"99" : L""; },
            nullptr};
        return ApplySupplementWaybill(m_template, shipment, services);
    }

    _tag_ExpressPrintTemplate m_template;
};

TEST_F(SupplementWaybillTest, TypedOrderBecomesAOnePackageBatch)
{
    const SupplementWaybillResult result = Apply(Typed());
    // Fatal, because the checks below would only repeat the same failure if nothing had been
    // stored.
    ASSERT_EQ(result.outcome, SupplementWaybillOutcome::Stored) << WideToUtf8A(result.errorText);
    EXPECT_EQ(result.waybillCode, L"YT1");
    EXPECT_GT(result.packageId, 0);
    // Rows joins the columns with a bar, so two bars in a row mean an empty column. One typed
    // order counts as one order, one piece and one package, and the print and consignment times
    // stay empty.
    EXPECT_EQ(Rows("select dbflag,code,name,created,desc,oidcount,goodsnum,packagecount,"
                   "expressname,express_facesheet_templateid,express_facesheet_templatename,"
                   "express_print_time,invoice_facesheet_templateid,"
                   "invoice_facesheet_templatename,invoice_print_time,consign_time "
                   "from batchpackage"),
              (std::vector<std::string>{"0|20231115061320123|20231115061320123|2023-11-15 "
                                        "06:13:20||1|1|1|圆通|7|圆通<一联>||0|||"}));
    const auto package =
        Rows("select dbflag,type,batch_id,cp_code,waybill_code,expressname,cainiao_username,"
             "cainiao_userid,buyer_nick,seller_nick,user_id,customarea_print_data,"
             "parent_waybill_code,receiver_name,receiver_state,receiver_address,receiver_mobile,"
             "receiver_phone,receiver_town,receiver_city,receiver_district,tidcount,tid,tidex,"
             "oidcount,oids,seller_flags,buyer_messages,seller_memos,num_iids,titles,pic_paths,"
             "nums,goods_num,sku_property_names,outer_iids,is_consign,consign_time,"
             "is_express_print,express_print_time,express_facesheet_templatename,"
             "express_facesheet_templateid,express_printer_name,is_invoice_print,"
             "invoice_print_time,invoice_facesheet_templatename,invoice_facesheet_templateid,"
             "invoice_printer_name,package_memo from packageinfo");
    ASSERT_EQ(package.size(), 1u);
    // The batch id is taken from the result, which ties the package row to the batch just made.
    // The typed order number serves as both trade id and sub-order id, so it appears in tid, tidex
    // and oids alike.
    EXPECT_EQ(package[0],
              std::string("0|1|") + std::to_string(result.batchId) +
                  "|YTO|YT1|圆通|店铺|99||店铺|99||PYT1|O'Neil 张|浙江省|文三路'1'号|"
                  "13800000001|0571-1||杭州市|西湖区|1|1231700000000|"
                  "[{\"tid\":\"1231700000000\",\"oids\":[{\"oid\":\"1231700000000\"}]}]|"
                  "1|1231700000000|||再发一次||||1|1|||0||0||圆通<一联>|7|打印机|0|||0||"
                  "补单发货");
    // The package code is the order number and four digits of the time.
    const std::string code = Rows("select packagecode from packageinfo")[0];
    EXPECT_EQ(code.size(), 13u + 4u);
    EXPECT_EQ(code.substr(0, 13), "1231700000000");
    // Print data: Base64 of the answer's UTF-8 bytes, as the builder stores it.
    EXPECT_EQ(Rows("select print_data from packageinfo")[0],
              WideToUtf8A(Base64EncodeToString("{\"k\":1}", 7)));
    // Nothing about consignment and no sub-order link.
    EXPECT_EQ(Count("package_oid"), "0");
    // The stored order number is not drawn again.
    EXPECT_TRUE(IsStoredPackageOrderNo(m_db, L"1231700000000"));
    EXPECT_FALSE(IsStoredPackageOrderNo(m_db, L"1231700000001"));
    // The text must be compared as plain data. Joined unescaped into a query, it would close the
    // quote and make the condition true for every row, and the answer would be true.
    EXPECT_FALSE(IsStoredPackageOrderNo(m_db, L"' or 1=1 --"));

    const auto sent = Sent(kWaybillGet);
    ASSERT_EQ(sent.size(), 1u);
    const std::string& request = sent[0].at("param_waybill_cloud_print_apply_new_request");
    for (const char* part : {"\"object_id\":\"1\"", "\"name\":\"补发货物\"", "\"count\":1",
                             "\"trade_order_list\":[\"1231700000000\"]", "\"user_id\":\"99\"",
                             "\"detail\":\"文三路'1'号\"", "\"order_channels_type\":\"TB\"",
                             "\"template_url\":\"http://tpl/1\""})
        EXPECT_NE(request.find(part), std::string::npos) << part << " in " << request;
    // The reachability check runs once per order and carries the typed address in plain form, with
    // no oaid member.
    const auto judged = Sent(kReachableJudge);
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_NE(judged[0].at("data").find("文三路'1'号"), std::string::npos);
    EXPECT_EQ(judged[0].at("data").find("oaid"), std::string::npos) << judged[0].at("data");
}

// A shared stamp gives the three batches the same code and name, yet each order still gets a batch
// of its own. The creation time is left empty here, and the stored one must still be 19 characters
// long, the length of "2023-11-15 06:13:20".
TEST_F(SupplementWaybillTest, ImportedOrdersShareTheBatchStampOnly)
{
    for (const wchar_t* orderNo : {L"11700000000", L"21700000000", L"31700000000"}) {
        SupplementShipment shipment = Typed(orderNo);
        shipment.sellerNick = m_template.seller_nick;
        shipment.sellerMemo.clear();
        shipment.batchCreated.clear();
        ASSERT_EQ(Apply(shipment).outcome, SupplementWaybillOutcome::Stored);
    }
    const auto batches = Rows("select code,name,length(created) from batchpackage order by id");
    EXPECT_EQ(batches, (std::vector<std::string>(3, "20231115061320123|20231115061320123|19")));
    EXPECT_EQ(
        Rows("select tidcount,tid,tidex,seller_memos from packageinfo order by id"),
        (std::vector<std::string>{
            "1|11700000000|[{\"tid\":\"11700000000\",\"oids\":[{\"oid\":\"11700000000\"}]}]|",
            "1|21700000000|[{\"tid\":\"21700000000\",\"oids\":[{\"oid\":\"21700000000\"}]}]|",
            "1|31700000000|[{\"tid\":\"31700000000\",\"oids\":[{\"oid\":\"31700000000\"}]}]|"}));
    EXPECT_EQ(Rows("select count(distinct batch_id) from packageinfo")[0], "3");
}

// Each case scripts the reachability answer, the waybill answer or both, and expects a failure
// that leaves both tables empty. Where the platform sends a message and a code, the text joins
// them: 地址错误 and E1 give 地址错误E1. A check that itself fails does not block the order, so that case
// still makes one waybill call, while a negative verdict makes none.
TEST_F(SupplementWaybillTest, RefusalsStoreNothing)
{
    const struct {
        std::vector<daxfake::RelayAnswer> reachable;
        std::vector<daxfake::RelayAnswer> waybill;
        SupplementWaybillOutcome outcome;
        // Empty when the exact text isn't compared; the loop then only looks for the platform's
        // 余额不足 inside it.
        std::wstring error;
        int waybillCalls;
        const char* note;
    } cases[] = {
        {{{ReachableAnswer(false, "不在服务范围")}},
         {},
         SupplementWaybillOutcome::Failed,
         L"不在服务范围",
         0,
         "destination not served: no waybill is asked for"},
        {{{R"({"cainiao_reachable_batchjudge_response":{"reachable_service_waybill_response_dto":[{"success":"true","interrupt_apply_waybill_code":"true","interrupt_reason":"停发"}]}})"}},
         {},
         SupplementWaybillOutcome::Failed,
         L"停发",
         0,
         "the courier interrupts"},
        {{{R"({"cainiao_reachable_batchjudge_response":{"one_error_info":{"error_code":"E1","error_message":"地址错误"}}})"}},
         {},
         SupplementWaybillOutcome::Failed,
         L"地址错误E1",
         0,
         "one_error_info"},
        {{{daxfake::FakePlatformRelay::ErrorAnswer(15, "check down")}},
         {{daxfake::FakePlatformRelay::ErrorAnswer(15, "no waybill", "isv.x", "余额不足")}},
         SupplementWaybillOutcome::Failed,
         L"",
         1,
         "a failed check counts as reachable; the refusal's text is kept"},
        {{},
         {{WaybillAnswer("")}},
         SupplementWaybillOutcome::Failed,
         L"服务器返回数据为空",
         1,
         "an empty waybill list"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // The relay counts calls over the whole test, so each case measures its own by difference.
        const int before = m_relay.CallCount(kWaybillGet);
        m_relay.Script(kReachableJudge, row.reachable);
        m_relay.Script(kWaybillGet, row.waybill);
        const SupplementWaybillResult result = Apply(Typed());
        EXPECT_EQ(result.outcome, row.outcome);
        if (!row.error.empty())
            EXPECT_EQ(result.errorText, row.error);
        else if (row.outcome == SupplementWaybillOutcome::Failed)
            EXPECT_NE(result.errorText.find(L"余额不足"), std::wstring::npos)
                << WideToUtf8A(result.errorText);
        EXPECT_EQ(m_relay.CallCount(kWaybillGet) - before, row.waybillCalls);
        EXPECT_EQ(Count("batchpackage"), "0");
        EXPECT_EQ(Count("packageinfo"), "0");
    }
}

// Covers the gap between an issued number and a stored package. The number YT1 exists on the
// platform by then, so it must be cancelled at once or, when the cancel is refused, written to
// waybill_uncancelled so that it can be cancelled later. The error text names the number and says
// which of the two happened.
TEST_F(SupplementWaybillTest, ANumberNoPackageHoldsIsCancelledAtOnceOrKept)
{
    const struct {
        const char* note;
        bool insertRefused;
        std::string answerObjectId; ///< empty: the request's
        bool cancelRefused;
        std::vector<std::string> cancelled;
        std::vector<std::string> kept;
        const wchar_t* error;
    } cases[] = {
        {"the package row is refused",
         true,
         "",
         false,
         {"YT1"},
         {},
         L"保存包裹失败；面单号YT1未能保存，已在平台取消"},
        {"the answer carries another object id",
         false,
         "5",
         false,
         {"YT1"},
         {},
         L"电子面单返回数据中没有本包裹的面单；面单号YT1未能保存，已在平台取消"},
        {"the service does not cancel",
         true,
         "",
         true,
         {},
         {"店铺|YT1|YTO"},
         L"保存包裹失败；面单号YT1未能保存，取消失败：(50)取消服务不可用()"
         L"；已记入未取消面单，请在包裹"
         L"管理中取消"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // A new service for each case starts with no cancelled numbers, so the list compared below
        // belongs to this case alone.
        daxfake::FakeWaybillService service;
        service.Serve(m_relay);
        service.AnswerObjectId(row.answerObjectId);
        service.RefuseCancels(row.cancelRefused);
        // SQLite's abort undoes only the refused insert, not earlier statements of the
        // transaction. The batch row written before it therefore disappears only if the caller
        // rolls back, which the batch count at the end of the loop checks.
        if (row.insertRefused)
            ASSERT_GE(m_db.ExecDML("create trigger refuse before insert on packageinfo begin "
                                   "select raise(abort,'refused'); end;"),
                      0);
        LogCapture log;
        const SupplementWaybillResult result = Apply(Typed());
        // Dropped before any check, so the next case starts with a table that accepts inserts. The
        // "if exists" is for the case that never created the trigger.
        ASSERT_GE(m_db.ExecDML("drop trigger if exists refuse;"), 0);
        EXPECT_EQ(result.outcome, SupplementWaybillOutcome::Failed);
        EXPECT_EQ(result.packageId, 0);
        EXPECT_EQ(result.errorText, row.error);
        EXPECT_TRUE(log.Contains("YT1"));
        const auto cancelled = service.Cancelled();
        EXPECT_EQ(std::vector<std::string>(cancelled.begin(), cancelled.end()), row.cancelled);
        // The case that keeps a number comes last. Nothing in the loop clears this table, so a
        // case placed after it would find that record too.
        EXPECT_EQ(Rows("select seller_nick,waybill_code,cp_code from waybill_uncancelled"),
                  row.kept);
        // No saved application may stay open: the number is already settled, either by the cancel
        // or by its record in the uncancelled list.
        EXPECT_EQ(Rows("select count(*) from waybill_application where apply_json<>''"),
                  std::vector<std::string>{"0"});
        // The batch row went back with the package row: no batch without its package.
        EXPECT_EQ(Count("batchpackage"), "0");
        EXPECT_EQ(Count("packageinfo"), "0");
    }
}

// Here the answer arrives but one member of it is empty. The shared case list says, for each
// member, which numbers are cancelled and how many applications stay saved.
TEST_F(SupplementWaybillTest, AnAnswerWithoutNumberOrPrintDataStoresNothing)
{
    for (const auto& row : UnusableWaybillAnswerCases()) {
        SCOPED_TRACE(row.note);
        // A case may leave its application behind, so the table is emptied first; otherwise the
        // counts would add up from case to case.
        ASSERT_GE(m_db.ExecDML("delete from waybill_application;"), 0);
        daxfake::FakeWaybillService service;
        service.Serve(m_relay);
        service.AnswerEmpty(row.emptyMember);
        const SupplementWaybillResult result = Apply(Typed());
        EXPECT_EQ(result.outcome, SupplementWaybillOutcome::Failed);
        EXPECT_EQ(result.packageId, 0);
        EXPECT_EQ(result.errorText, row.error);
        const auto cancelled = service.Cancelled();
        EXPECT_EQ(std::vector<std::string>(cancelled.begin(), cancelled.end()), row.cancelled);
        EXPECT_EQ(Count("waybill_uncancelled"), "0");
        EXPECT_EQ(Rows("select count(*) from waybill_application where apply_json<>''"),
                  std::vector<std::string>{row.applications});
        EXPECT_EQ(Count("batchpackage"), "0");
        EXPECT_EQ(Count("packageinfo"), "0");
    }
}

// The application must be on disk before the request leaves, so that a number issued during a
// crash can still be traced. With the insert refused, the order fails and the service issues
// nothing. Once the trigger is gone the same order succeeds, and its application is removed
// because the package now holds the number.
TEST_F(SupplementWaybillTest, TheApplicationIsSavedFirstAndDroppedWithItsPackage)
{
    daxfake::FakeWaybillService service;
    service.Serve(m_relay);
    ASSERT_GE(m_db.ExecDML("create trigger refuse before insert on waybill_application begin "
                           "select raise(abort,'disk full'); end;"),
              0);
    EXPECT_EQ(Apply(Typed()).errorText, kWaybillRequestNotSavedText);
    EXPECT_TRUE(service.Issued().empty()) << "never sent";
    ASSERT_GE(m_db.ExecDML("drop trigger refuse;"), 0);
    EXPECT_EQ(Apply(Typed()).outcome, SupplementWaybillOutcome::Stored);
    EXPECT_EQ(Count("waybill_application"), "0");
}

} // namespace
} // namespace daxtest
