// The automatic refund run against the relay's waiting refund applications:
// the list and agreement calls, their order, the lines and the stop.

#include "trades/SpecialRefundJob.h"

#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/trades/TradeOperationFixture.h"

namespace daxtest {
namespace {

using daxfake::FakePlatformRelay;

const std::string kList = "taobao.refunds.apply.get";
const std::string kAgree = "taobao.rp.refunds.agree";

class SpecialRefundJobTest : public TradeOperationTest {
protected:
    int RunJob(std::vector<std::wstring> shops) { return RunSpecialRefundJob(shops, Run()); }
    // Ids count up from firstId while the trade ids count from 0, so PutRefunds(3) waits with
    // refunds 1, 2, 3 on trades 900, 901, 902.
    void PutRefunds(int count, int firstId = 1)
    {
        for (int i = 0; i < count; ++i)
            m_world->PutRefund({std::to_string(firstId + i), "90" + std::to_string(i)});
    }
    /// The refund id of each agreement sent, in order.
    std::vector<std::string> AgreedIds()
    {
        std::vector<std::string> ids;
        for (const auto& params : Sent(kAgree)) {
            // The refund id is the part before the first bar, as in "501|1250". Without a bar,
            // find gives npos and the whole value is kept.
            const std::string infos = params.at("refund_infos");
            ids.push_back(infos.substr(0, infos.find('|')));
        }
        return ids;
    }
};

// 81 is one more than a page of 80, the smallest count that needs a second page. An agreed
// application leaves the waiting list, so working from the last page backwards keeps the
// applications on page 1 where they were when the pages were counted.
TEST_F(SpecialRefundJobTest, EightyOneApplicationsAreAgreedLastPageFirst)
{
    PutRefunds(81);

    EXPECT_EQ(RunJob({kShop}), 0);

    std::vector<std::string> pages;
    for (const auto& params : Sent(kList)) {
        EXPECT_EQ(params.at("status"), "WAIT_SELLER_AGREE");
        EXPECT_EQ(params.at("fields"),
                  "refund_id,tid,title,buyer_nick,seller_nick,total_fee,status,created,refund_fee");
        // The seller nick is asked for as a field of the answer but must not be sent as a
        // parameter of its own.
        EXPECT_EQ(params.count("seller_nick"), 0u);
        pages.push_back(params.at("page_size") + "/" + params.at("page_no"));
    }
    // The first call, with page size 1, only fetches the total. 81 at 80 a page then makes two
    // pages, read as 2 and 1.
    EXPECT_EQ(pages, (std::vector<std::string>{"1/1", "80/2", "80/1"}));
    const auto agreed = AgreedIds();
    ASSERT_EQ(agreed.size(), 81u);
    EXPECT_EQ(agreed.front(), "81"); // page 2 holds only the last application
    EXPECT_EQ(agreed[1], "1");
    EXPECT_TRUE(m_world->WaitingRefunds().empty());
    EXPECT_EQ(m_sink.Count(L"下载店铺：店铺退款单记录  共81个记录\r\n"), 1);
    EXPECT_EQ(m_sink.Count(L"店铺：店铺 退款单：81 退款成功\r\n"), 1);
    EXPECT_EQ(m_sink.Count(L"退款成功"), 81);
    EXPECT_EQ(Texts().front(), L"开始自动退款");
    EXPECT_EQ(Texts().back(), L"完成自动退款");
    EXPECT_EQ(m_sink.Ranges(), std::vector<int>{81});
}

// Of the four applications, 502 is refused by the relay and 503 has an amount that is no number.
// Both give an error line, and 504 proves that the run goes on after each kind.
TEST_F(SpecialRefundJobTest, RefusalsAndUnreadableAmountsAreRedAndTheNextFollows)
{
    m_world->PutRefund({"501", "9501", "12.50"});
    m_world->PutRefund({"502", "9502", "12.50", true});
    m_world->PutRefund({"503", "9503", "十元"});
    m_world->PutRefund({"504", "9504", "0.53"});

    RunJob({kShop});

    // 502 is in the list because its agreement was sent and then refused; 503 is missing because
    // its amount fails before any call is made.
    EXPECT_EQ(AgreedIds(), (std::vector<std::string>{"501", "502", "504"}));
    // The amount is sent in hundredths without a decimal point, so 12.50 becomes 1250.
    EXPECT_EQ(Sent(kAgree)[0].at("refund_infos").substr(0, 8), "501|1250");
    EXPECT_EQ(m_world->WaitingRefunds(), (std::vector<std::string>{"502", "503"}));
    const auto errors = ErrorTexts();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], L"店铺：店铺 退款单：502 退款错误：平台未同意退款\r\n");
    EXPECT_NE(errors[1].find(L"503 退款错误：退款金额\"十元\"无法识别"), std::wstring::npos)
        << errors[1];
    EXPECT_EQ(m_sink.Count(L"退款成功"), 2);
}

TEST_F(SpecialRefundJobTest, AShopWithoutApplicationsGetsOnlyItsCountLineAndAFailedCountGoesOn)
{
    // "别家" has no credentials: its count call fails; the next shop still runs.
    RunJob({L"别家", kShop});

    EXPECT_EQ(Sent(kAgree).size(), 0u);
    const auto texts = Texts();
    // Besides the error line of the first shop and the zero count of the second, just two more
    // lines may appear, so an empty shop adds no others.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].rfind(L"店铺：别家 下载退款单返回错误：", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2], L"下载店铺：店铺退款单记录  共0个记录\r\n");
    EXPECT_EQ(ErrorTexts().size(), 1u);
}

TEST_F(SpecialRefundJobTest, AFailedPageEndsTheShopAndAStopGivesEachShopOneLine)
{
    PutRefunds(3);
    // The count call succeeds with a total of 3 and the page call after it fails. The shop must
    // end there with one error line and no agreement, although three applications are waiting.
    m_relay.Script(kList, {{daxfake::RefundsApplyGetAnswer({}, 3)},
                           {FakePlatformRelay::ErrorAnswer(15, "Remote service error",
                                                           "isv.invalid-parameter", "页码错误")}});
    RunJob({kShop});
    EXPECT_EQ(Sent(kAgree).size(), 0u);
    EXPECT_EQ(m_sink.Count(L"店铺：店铺 taobao_refunds_apply_get下载退款单返回错误："), 1);

    m_windowStop.Set();
    // The calls of the first run are already recorded, so the stopped run is measured against this
    // number: it must add no list call at all.
    const size_t lists = Sent(kList).size();
    RunJob({kShop, L"别家"});
    EXPECT_EQ(Sent(kList).size(), lists);
    // One cancel line for each of the two shops, so the stop does not leave the loop at the first
    // shop.
    EXPECT_EQ(m_sink.Count(L"取消自动退款"), 2);
    EXPECT_EQ(Texts().back(), L"退出自动退款");
}

TEST(SpecialRefundQuestionTest, NamesTheNumberOfShops)
{
    EXPECT_NE(SpecialRefundQuestion(3).find(L"3个已登录店铺"), std::wstring::npos);
}

} // namespace
} // namespace daxtest
