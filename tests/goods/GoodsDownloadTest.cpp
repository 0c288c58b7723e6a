/*
 * Runs CGoodsDownload against a fake platform and checks the goods stored in shortitem together
 * with the progress lines it reports. A run asks for the goods on sale first, then for five
 * warehouse sections, page by page, and saves a page before it asks for the next. Database, page
 * request, sink and stop event are passed in from outside, so some tests use signed requests
 * through the relay and others a lambda that builds pages directly. The sink and the stop event
 * belong to the fixture and carry over from one run to the next within a test.
 */
#include "goods/GoodsDownload.h"

#include "common/JsonParse.h"
#include "tests/goods/StockGoodsTestSupport.h"
#include "tests/net/PlatformCallFixture.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using daxfake::RelayAnswer;
using daxfake::RelayCall;

using daxtest::RecordingSink;

/// A page of `count` goods numbered from first; modified texts count down.
std::string GoodsPage(const std::string& response, int total, int first, int count)
{
    std::string list;
    for (int i = first; i < first + count; ++i) {
        if (!list.empty())
            list += ",";
        // Good 1 gets id 100001 and the text m899999: a higher index means an older modification,
        // so a page lists the newest goods first. The ids are unique per index, which lets a test
        // count stored rows to find repeats.
        list += "{\"num_iid\":" + std::to_string(100000 + i) + ",\"title\":\"宝贝" +
                std::to_string(i) + "\",\"modified\":\"m" + std::to_string(900000 - i) +
                "\",\"num\":\"3\",\"has_discount\":true,\"price\":\"9.90\"}";
    }
    // The total is independent of the goods on the page, so a page can announce 450 goods and
    // carry 200. A count of 0 gives an empty array, not a missing one.
    return "{\"" + response + "\":{\"total_results\":" + std::to_string(total) +
           ",\"items\":{\"item\":[" + list + "]}}}";
}

class GoodsDownloadTest : public daxtest::GoodsDatabaseTest {
protected:
    GoodsDownloadTest()
    {
        // The key and secret registered at the relay have to match the credential entry of
        // stockshop, since requests for that shop are signed with them.
        m_fixture.Relay().AddApp("goods-key", "goods-secret");
        m_fixture.List().AddCredentialEntry(L"stockshop", L"goods-key", L"goods-secret", L"r",
                                            L"goods-session", L"42", L"refresh",
                                            kCredentialGoodsAccount);
        // The context holds plain pointers into m_fixture. That member is declared before
        // m_context and so outlives it.
        m_context.top = &m_fixture.Client();
        m_context.credentials = &m_fixture.List();
        // Every warehouse section is empty unless a test says otherwise.
        m_fixture.Relay().Respond("taobao.items.inventory.get", [](const RelayCall&) {
            return RelayAnswer{GoodsPage("items_inventory_get_response", 0, 0, 0)};
        });
    }
    // Builds a new download for each run, while the database, sink and stop event are shared. A
    // test that runs twice clears the sink's lines in between if it wants to see the second run
    // alone.
    CGoodsDownload Download(const std::wstring& nick = L"stockshop")
    {
        return CGoodsDownload(
            nick, [this](const std::wstring&) { return &m_db; },
            PlatformGoodsPageRequest(nick, nullptr, m_context), m_sink, m_stop);
    }
    int Rows(const char* where = "1")
    {
        // The condition is pasted into the statement, and the default "1" holds for all rows. The
        // optional can be read without a check because count(*) yields one row even for an empty
        // table.
        return std::stoi(WideToUtf8A(
            *QueryFirstTextOf("select count(*) from shortitem where " + std::string(where))));
    }
    std::optional<std::wstring> QueryFirstTextOf(const std::string& sql)
    {
        CppSQLite3Table rows = m_db.GetTable(sql);
        // An empty result has no row to select, so it is reported as no value, which differs from
        // a row holding an empty text.
        if (rows.numRows() < 1)
            return std::nullopt;
        rows.setRow(0);
        return Utf8ToWide(rows.getStringField(0));
    }

    struct Fixture : daxtest::PlatformCallFixture {
        // testing::Test leaves TestBody pure virtual, so an empty one is needed before the fixture
        // can be created as a member. The accessors then open up its inherited members to the
        // tests.
        void TestBody() override {}
        daxfake::FakePlatformRelay& Relay() { return m_relay; }
        CCredentialList& List() { return m_list; }
        CTaobaoClient& Client() { return m_client; }
    } m_fixture;
    PlatformCallContext m_context;
    RecordingSink m_sink;
    CStopEvent m_stop;
};

TEST_F(GoodsDownloadTest, AShopOfExactlyOnePageAsksOnce)
{
    // The total equals the page size of 200, the boundary case: one page covers everything, and a
    // second request would show a miscounted end.
    m_fixture.Relay().Script("taobao.items.onsale.get",
                             {{GoodsPage("items_onsale_get_response", 200, 0, 200)}});
    CGoodsDownload download = Download();
    download.Run();
    EXPECT_EQ(m_fixture.Relay().CallCount("taobao.items.onsale.get"), 1);
    // One request for each warehouse section, all of them empty by the default answer of the
    // constructor.
    EXPECT_EQ(m_fixture.Relay().CallCount("taobao.items.inventory.get"), 5);
    EXPECT_EQ(Rows("banner=32"), 200);
    EXPECT_EQ(download.RunningCount(), 200);
    EXPECT_EQ(m_sink.lines.front(), L"开始下载店铺宝贝");
    EXPECT_TRUE(m_sink.Has(L"开始下载线上在售宝贝......"));
    EXPECT_TRUE(m_sink.Has(L"开始下载线上在售宝贝 共200 截止日期:"));
    EXPECT_TRUE(m_sink.Has(L"第1页 200个宝贝"));
    EXPECT_TRUE(m_sink.Has(L"[1] 1 新增 下载宝贝:宝贝0"));
    EXPECT_TRUE(m_sink.Has(L"完成线上在售宝贝下载"));
    EXPECT_TRUE(m_sink.Has(L"完成线上仓库违规下架宝贝下载"));
    EXPECT_EQ(m_sink.lines.back(), L"完成下载店铺宝贝");
    EXPECT_EQ(m_sink.status.back(), L"完成下载店铺宝贝");
    // Reads one row as joined text: the number from "3", true stored as 1, the price kept as its
    // text, and dbstate 0 for a good that was new.
    EXPECT_EQ(*QueryFirstTextOf("select num||'/'||has_discount||'/'||price||'/'||dbstate from "
                                "shortitem where num_iid='100000'"),
              L"3/1/9.90/0");
}

TEST_F(GoodsDownloadTest, StoredGoodsAreUpdatedOrSkippedByTheirModifiedText)
{
    m_fixture.Relay().Script("taobao.items.onsale.get",
                             {{GoodsPage("items_onsale_get_response", 2, 0, 2)}});
    Download().Run();
    // Makes the stored modified text of good 1 differ from the platform's, so the second run has
    // to update it. Good 0 keeps its text and is to be skipped. Both get an old dbmodified to
    // reveal whether the run touches them.
    m_db.ExecDML("update shortitem set modified='older', dbmodified='2000-01-01 00:00:00' where "
                 "num_iid='100001'");
    m_db.ExecDML("update shortitem set dbmodified='2000-01-01 00:00:00' where num_iid='100000'");
    m_fixture.Relay().Script("taobao.items.onsale.get",
                             {{GoodsPage("items_onsale_get_response", 2, 0, 2)}});
    m_sink.lines.clear();
    Download().Run();
    EXPECT_TRUE(m_sink.Has(L"[1] 1 跳过 宝贝:宝贝0"));
    EXPECT_TRUE(m_sink.Has(L"[2] 2 更新 下载宝贝:宝贝1"));
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(*QueryFirstTextOf("select dbstate from shortitem where num_iid='100000'"), L"1");
    // State 2 marks the update, joined to the modified text 900000 - 1 that came back from the
    // platform; the skipped good got state 1.
    EXPECT_EQ(*QueryFirstTextOf("select dbstate||modified from shortitem where num_iid='100001'"),
              L"2m899999");
    // The skipped good has a new dbmodified as well, so this column tells when a good was last
    // seen, not when it last changed.
    EXPECT_EQ(Rows("dbmodified='2000-01-01 00:00:00'"), 0);
}

TEST_F(GoodsDownloadTest, PastPage100TheListingStartsAgainAtTheLastGood)
{
    // 20001 goods: pages 1-100, then page 1 of the goods up to the 20000th.
    std::vector<std::pair<int, std::string>> asked;
    // Supplies the pages from a lambda because the case needs a hundred full pages and has to look
    // at the query of each one.
    CGoodsDownload download(
        L"stockshop", [this](const std::wstring&) { return &m_db; },
        [&](const ShopItemQuery& query, JsonItemRef& answer, std::wstring&) {
            asked.emplace_back(query.page_no, WideToUtf8A(query.end_modified));
            // An end date in the query is the sign of the second listing, as the first one is
            // asked without it.
            const bool second = !query.end_modified.empty();
            const int total = second ? 2 : 20001;
            // In the first listing page 3 begins at good 400. The second begins at good 19999, the
            // last one of page 100, and holds that good and the one after it.
            const int first = second ? 19999 + query.page_no - 1 : (query.page_no - 1) * 200;
            answer = JsonParse(GoodsPage("r", total, first, second ? 2 : 200));
            return query.kind == 32 ? kApiOk : kApiError;
        },
        m_sink, m_stop);
    ASSERT_EQ(download.DownloadItemsOfState(32), 0);
    ASSERT_EQ(asked.size(), 101u);
    EXPECT_EQ(asked[99].first, 100);
    // Good 19999 has the text m880001, which becomes the end of the new listing, and the page
    // number goes back to 1.
    EXPECT_EQ(asked[100], (std::pair<int, std::string>{1, "m" + std::to_string(900000 - 19999)}));
    EXPECT_EQ(Rows(), 20001);
    EXPECT_TRUE(m_sink.Has(L"开始下载线上在售宝贝 共2 截止日期:m880001"));
    // The repeated good is counted twice, 20000 + 2, but stored once under its id, which leaves
    // 20001 rows.
    EXPECT_EQ(download.RunningCount(), 20002) << "the 20000th good comes again";
}

TEST_F(GoodsDownloadTest, AFailedPageEndsOnlyItsState)
{
    // A total of 450 needs three pages, and the second one fails. The 200 goods of the first stay
    // stored, and the third page is not asked for.
    m_fixture.Relay().Script(
        "taobao.items.onsale.get",
        {{GoodsPage("items_onsale_get_response", 450, 0, 200)},
         {daxfake::FakePlatformRelay::ErrorAnswer(15, "Remote service error", "", "失败")}});
    Download().Run();
    EXPECT_EQ(m_fixture.Relay().CallCount("taobao.items.onsale.get"), 2);
    EXPECT_EQ(Rows(), 200);
    const auto done = std::find(m_sink.lines.begin(), m_sink.lines.end(), L"完成线上在售宝贝下载");
    ASSERT_NE(done, m_sink.lines.end());
    // Stepping back from the closing line shows that the error text was written between the first
    // page's line and the end of the state. The assertion before it ensures that the line was
    // found.
    EXPECT_FALSE((done - 1)->empty()) << "the request's error text comes before";
    EXPECT_NE(*(done - 1), L"第1页 200个宝贝");
    EXPECT_EQ(m_fixture.Relay().CallCount("taobao.items.inventory.get"), 5);
}

TEST_F(GoodsDownloadTest, QuietEndsAndStops)
{
    m_fixture.Relay().Script("taobao.items.onsale.get",
                             {{"{\"items_onsale_get_response\":{\"total_results\":0}}"}});
    Download().Run();
    EXPECT_FALSE(
        std::any_of(m_sink.lines.begin(), m_sink.lines.end(),
                    [](const std::wstring& line) { return line.find(L"共") != line.npos; }));

    m_sink.lines.clear();
    // Both functions are null, so this also shows that a run without a shop ends before it needs a
    // database or a page.
    CGoodsDownload none(L"", nullptr, nullptr, m_sink, m_stop);
    none.Run();
    EXPECT_EQ(m_sink.lines,
              (std::vector<std::wstring>{L"开始下载店铺宝贝", L"请选择店铺", L"完成下载店铺宝贝"}));

    m_sink.lines.clear();
    // The page request is null as well: without a database the run must stop before the first
    // request.
    CGoodsDownload noDatabase(
        L"stockshop", [](const std::wstring&) { return nullptr; }, nullptr, m_sink, m_stop);
    noDatabase.Run();
    EXPECT_EQ(m_sink.lines.size(), 2u) << "no database: no line of any state";

    m_sink.lines.clear();
    // Comes last because the stop event is shared and stays set, so a later run in this test would
    // end at once. The closing line then reads as left, not as finished.
    m_stop.Set();
    const int before = m_fixture.Relay().CallCount("taobao.items.onsale.get");
    Download().Run();
    EXPECT_EQ(m_fixture.Relay().CallCount("taobao.items.onsale.get"), before);
    EXPECT_EQ(m_sink.lines.back(), L"退出下载店铺宝贝");
}

TEST_F(GoodsDownloadTest, AStopDuringASlowPageEndsTheRunThroughTheRequest)
{
    ManualResetEvent cancel;
    ManualResetEvent answering;
    m_fixture.Relay().Respond("taobao.items.onsale.get", [&](const RelayCall&) {
        // Signals that the request has arrived and then holds the answer back, so the stop falls
        // into the middle of the page and not before it.
        answering.Set();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return RelayAnswer{GoodsPage("items_onsale_get_response", 1, 0, 1)};
    });
    // The dialog's stop button sets both: the job's stop and the request's cancel.
    std::thread user([&] {
        // The limit keeps the test from hanging in the join if no request reaches the relay.
        answering.Wait(std::chrono::seconds(10));
        m_stop.Set();
        cancel.Set();
    });
    CGoodsDownload download(
        L"stockshop", [this](const std::wstring&) { return &m_db; },
        PlatformGoodsPageRequest(L"stockshop", &cancel, m_context), m_sink, m_stop);
    download.Run();
    user.join();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(m_fixture.Relay().CallCount("taobao.items.inventory.get"), 0);
    // Guards the access to the line before the last one, whose index would wrap around in a sink
    // with fewer than two lines.
    ASSERT_GE(m_sink.lines.size(), 4u);
    EXPECT_EQ(m_sink.lines[m_sink.lines.size() - 2], L"退出线上在售宝贝下载");
    EXPECT_FALSE(m_sink.Has(L"第1页 1个宝贝")) << "the cancelled page is not stored";
    EXPECT_EQ(m_sink.lines.back(), L"退出下载店铺宝贝");
}

TEST_F(GoodsDownloadTest, AnEmptyPageOrAMissingArrayEndsTheState)
{
    int calls = 0;
    CGoodsDownload download(
        L"stockshop", [this](const std::wstring&) { return &m_db; },
        [&](const ShopItemQuery& query, JsonItemRef& answer, std::wstring&) {
            ++calls;
            // On sale announces 5000 goods but sends an empty array; the warehouse sections
            // announce 9 and send no array at all. Going by the totals would ask for on-sale pages
            // without end, so each state stops after one request, 1 + 5 = 6.
            answer = JsonParse(query.kind == 32 ? GoodsPage("r", 5000, 0, 0)
                                                : "{\"r\":{\"total_results\":9,\"items\":{}}}");
            return kApiOk;
        },
        m_sink, m_stop);
    download.Run();
    EXPECT_EQ(calls, 6);
    EXPECT_TRUE(m_sink.Has(L"第1页 0个宝贝"));
}

// An answer is the platform's word on this shop's goods only where each good
// carries its id and, when it names a shop, this one.
TEST_F(GoodsDownloadTest, GoodsWithoutAnIdOrOfAnotherShopAreLeftOut)
{
    // Four goods, two of them to be stored: an empty id and a foreign shop are left out, while the
    // shop's own nick and a missing nick are accepted.
    m_fixture.Relay().Script(
        "taobao.items.onsale.get",
        {{R"({"items_onsale_get_response":{"total_results":4,"items":{"item":[)"
          R"({"num_iid":"","title":"无编号","modified":"m3"},)"
          R"({"num_iid":100001,"nick":"别的店","title":"别人的","modified":"m2"},)"
          R"({"num_iid":100002,"nick":"stockshop","title":"本店的","modified":"m1"},)"
          R"({"num_iid":100003,"title":"未写店铺","modified":"m0"}]}}})"}});
    Download().Run();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Rows("num_iid in ('100002','100003')"), 2);
    EXPECT_TRUE(m_sink.Has(L"跳过 没有宝贝编号的宝贝:无编号"));
    EXPECT_TRUE(m_sink.Has(L"跳过 其他店铺的宝贝:别人的"));
}

// Every good of a page or none: a write the database refuses leaves the page
// unstored, says so, and ends that state's download.
TEST_F(GoodsDownloadTest, APageTheDatabaseRefusesIsNotStoredAtAll)
{
    // Refuses the third good of the page, so two inserts have already succeeded and have to be
    // rolled back for the table to end up empty.
    m_db.execDML("create trigger refuse_good before insert on shortitem when "
                 "new.num_iid='100002' begin select raise(abort,'refused'); end;");
    m_fixture.Relay().Script("taobao.items.onsale.get",
                             {{GoodsPage("items_onsale_get_response", 450, 0, 200)},
                              {GoodsPage("items_onsale_get_response", 450, 200, 200)}});
    Download().Run();
    // A second page is scripted but must not be fetched, because going on would leave a gap in the
    // stored goods.
    EXPECT_EQ(m_fixture.Relay().CallCount("taobao.items.onsale.get"), 1);
    EXPECT_EQ(Rows(), 0) << "the goods before the refused one stay unstored";
    EXPECT_TRUE(m_sink.Has(L"保存宝贝到数据库失败，本页宝贝未保存"));
    // A transaction left open here would swallow the writes of the next state.
    EXPECT_FALSE(m_db.inTransaction());
}

TEST(ReadShortItemTest, MembersAreReadAsTheirTexts)
{
    // Mixes forms on purpose: an id sent as a number is read as text, while "abc" and an empty
    // text in number fields both read as 0.
    const JsonItemRef good = JsonParse(
        R"({"num_iid":123456789012,"title":"Tom's 杯","num":"abc","valid_thru":"","sold_quantity":7,)"
        R"("has_discount":true,"has_invoice":"true","has_warranty":"True","has_showcase":1,)"
        R"("is_cspu":false,"price":"12.50","seller_cids":",12,","modified":"2026-01-01 10:00:00"})");
    const ShortItemRecord item = ReadShortItem(good.Get(), 8);
    EXPECT_EQ(item.banner, 8);
    EXPECT_EQ(item.num_iid, L"123456789012");
    EXPECT_EQ(item.title, L"Tom's 杯");
    EXPECT_EQ(item.num, 0);
    EXPECT_EQ(item.valid_thru, 0);
    EXPECT_EQ(item.sold_quantity, 7);
    // A flag is set by the JSON value true or by the exact text "true"; "True" and the number 1
    // both count as false.
    EXPECT_TRUE(item.has_discount);
    EXPECT_TRUE(item.has_invoice);
    EXPECT_FALSE(item.has_warranty);
    EXPECT_FALSE(item.has_showcase);
    EXPECT_FALSE(item.is_cspu);
    EXPECT_EQ(item.price, L"12.50");
    // Members missing from the answer read as empty text, which is how a good without a shop nick
    // can be told from one of another shop.
    EXPECT_EQ(item.nick, L"");
    EXPECT_EQ(item.outer_id, L"");
    EXPECT_EQ(GoodsStateName(16), std::wstring(L"线上仓库违规下架"));
    // A state number without a name of its own gives the text for unknown instead of an empty one.
    EXPECT_EQ(GoodsStateName(3), std::wstring(L"未知"));
}

} // namespace
