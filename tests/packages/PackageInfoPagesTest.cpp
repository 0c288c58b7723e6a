/*
 * Checks the HTML pages about a package: the detail page, the block of a single trade within it,
 * and the operation log. The detail page is built from a package record, a map of trades to
 * sub-orders and a loader function that fetches each trade, so these tests need no database and
 * use the fixed data of the helpers below. They look for pieces of the page and compare their
 * positions or counts instead of matching whole pages. Only the reading of log rows runs on a real
 * trade database.
 */
#include "packages/PackageInfoPages.h"

#include "common/StringHelpers.h"
#include "db/TradeCodeTexts.h"
#include "tests/db/TradeDBTestSupport.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Four different hosts, so that a link found in a page also shows which setting it was built from.
const DetailPageSettings kSettings{L"https://web.test", L"https://icon.test", L"https://trade.test",
                                   L"https://chat.test"};

// Sku, outer id and refund status stay empty; the trade block test counts the cells that show 无
// for them.
std::unique_ptr<CTBOrderItem> Order(const std::wstring& oid, const std::wstring& title)
{
    auto order = std::make_unique<CTBOrderItem>();
    order->oid = oid;
    order->title = title;
    order->price = L"9.90";
    order->num = 2;
    order->status = L"WAIT_SELLER_SEND_GOODS";
    return order;
}

// Sub-orders keep the order of the given ids. The seller flag 3 is what selects op_memo_3.png on
// the page.
std::unique_ptr<TradeWithOrders> Trade(const std::wstring& tid, std::vector<std::wstring> oids)
{
    auto trade = std::make_unique<TradeWithOrders>();
    trade->trade.tid = tid;
    trade->trade.created = L"2024-05-01 08:00:00";
    trade->trade.pay_time = L"2024-05-01 08:01:00";
    trade->trade.seller_flag = 3;
    for (const std::wstring& oid : oids)
        trade->orders.push_back(Order(oid, L"宝贝" + oid));
    return trade;
}

// Phone, buyer messages, seller memos and package memo stay empty, so each test fills in just the
// ones it is about.
PackageBatchRecord Package()
{
    PackageBatchRecord package;
    package.id = 12;
    package.packagecode = L"P12";
    package.batch_created = L"2024-05-02 09:00:00";
    package.batch_name = L"B7";
    package.expressname = L"中通";
    package.waybill_code = L"W12";
    package.buyer_nick = L"buyer";
    package.seller_nick = L"shop";
    package.receiver_name = L"张三";
    package.receiver_mobile = L"13800000000";
    package.receiver_state = L"浙江省";
    package.receiver_city = L"杭州市";
    package.receiver_district = L"西湖区";
    package.receiver_address = L"文三路1号";
    return package;
}

// Trades held by "the database": T2 is not.
TradeLoader Loader()
{
    // A null result stands for a trade that is not stored, and the page must then show the
    // missing-trade block in its place.
    return [](const std::wstring& tid) -> std::unique_ptr<TradeWithOrders> {
        if (tid == L"T1")
            return Trade(L"T1", {L"O1", L"O2", L"O3"});
        if (tid == L"T3")
            return Trade(L"T3", {L"O9"});
        return nullptr;
    };
}

size_t Count(const std::wstring& text, const std::wstring& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::wstring::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

TEST(PackagePage, TradesInMapOrderWithOnlyThePackagesSubOrders)
{
    CTidOidMap map;
    // T3 goes in before T1, and O3 before O1. The trade blocks must follow this order, but the
    // rows inside T1 must follow the loaded trade.
    map.AddOid(L"T3", L"O9");
    map.AddOid(L"T1", L"O3");
    map.AddOid(L"T1", L"O1");
    map.AddOid(L"T2", L"O5");
    const std::wstring page = BuildPackagePage(Package(), map, Loader(), kSettings);

    const size_t t3 = page.find(L"订单号:T3");
    const size_t t1 = page.find(L"订单号:T1");
    const size_t missing = page.find(kMissingTradeBlock);
    ASSERT_NE(t3, std::wstring::npos);
    ASSERT_NE(t1, std::wstring::npos);
    ASSERT_NE(missing, std::wstring::npos);
    EXPECT_LT(t3, t1);
    EXPECT_LT(t1, missing);
    // O2 belongs to T1 but not to the package; O1 keeps the trade's order before O3.
    EXPECT_EQ(page.find(L"tradeID=O2"), std::wstring::npos);
    EXPECT_LT(page.find(L"tradeID=O1"), page.find(L"tradeID=O3"));
    // Three rows: O9 of T3, then O1 and O3 of T1. T2 could not be loaded and adds none.
    EXPECT_EQ(Count(page, L"<tr><td style=\"border-bottom:1px solid #ddd\">"), 3u);
    EXPECT_NE(page.find(L"https://icon.test/sys/common/icon/trade/op_memo_3.png"),
              std::wstring::npos);
    EXPECT_NE(page.find(L"src=\"https://web.test/img/openlock.png\""), std::wstring::npos);
    EXPECT_NE(page.find(L"name=\"package_id\" value=\"12\""), std::wstring::npos);
    EXPECT_NE(page.find(L"action=\"about:tb_orv:dax_open_decrypt_batch\""), std::wstring::npos);
    EXPECT_TRUE(page.starts_with(L"<html><head><title></title></head>"));
    EXPECT_TRUE(page.ends_with(L"</div></body></html>"));
}

TEST(PackagePage, NotesAndPhoneOnlyWhenPresent)
{
    // An empty note takes its label off the page too. The phone brings its own comma, so an empty
    // one leaves "138，ZJ" without a gap between mobile and state.
    struct Case {
        std::wstring message, memo, phone;
        bool hasMessage, hasMemo;
        std::wstring address;
    } cases[] = {
        {L"", L"", L"", false, false, L"地址：Zhang，138，ZJHZXHWensan1</td>"},
        {L"m", L"", L"0571-1", true, false, L"地址：Zhang，138，0571-1，ZJHZXHWensan1</td>"},
        {L"", L"n", L"", false, true, L"地址：Zhang，138，ZJHZXHWensan1</td>"},
    };
    for (const Case& c : cases) {
        PackageBatchRecord package = Package();
        package.receiver_name = L"Zhang";
        package.receiver_mobile = L"138";
        package.receiver_state = L"ZJ";
        package.receiver_city = L"HZ";
        package.receiver_district = L"XH";
        package.receiver_address = L"Wensan1";
        package.buyer_messages = c.message;
        package.seller_memos = c.memo;
        package.receiver_phone = c.phone;
        const std::wstring page = BuildPackagePage(package, CTidOidMap(), Loader(), kSettings);
        EXPECT_EQ(page.find(L"买家留言：") != std::wstring::npos, c.hasMessage) << c.message;
        EXPECT_EQ(page.find(L"卖家备注：") != std::wstring::npos, c.hasMemo) << c.memo;
        EXPECT_NE(page.find(c.address), std::wstring::npos) << c.phone;
    }
}

TEST(PackagePage, StoredTextsAreEscaped)
{
    // The shop name lands inside a quoted attribute value, where an unescaped quote would end the
    // value and let the rest be read as markup.
    PackageBatchRecord package = Package();
    package.buyer_messages = L"a <b>&\"x\" 中";
    package.seller_nick = L"\"/><script>";
    package.package_memo = L"O'Brien";
    const std::wstring page = BuildPackagePage(package, CTidOidMap(), Loader(), kSettings);
    // A blank becomes &nbsp;, and a character outside ASCII its hex code: 中 is U+4E2D, hence
    // &#x4E2D;.
    EXPECT_NE(page.find(L"a&nbsp;&lt;b&gt;&amp;&quot;x&quot;&nbsp;&#x4E2D;"), std::wstring::npos);
    EXPECT_NE(page.find(L"value=\"&quot;/&gt;&lt;script&gt;\""), std::wstring::npos);
    EXPECT_NE(page.find(L"O&apos;Brien"), std::wstring::npos);
    // The raw tags must not occur anywhere in the page, not just be present in escaped form as
    // well.
    EXPECT_EQ(page.find(L"<script>"), std::wstring::npos);
    EXPECT_EQ(page.find(L"<b>"), std::wstring::npos);
}

TEST(PackageTradeBlock, EmptyCellsShowNoneAndRefundsTheirText)
{
    // O1 gets a sku, an outer id and the status for no refund, O2 only a running refund, so each
    // kind of cell is seen both filled and empty.
    auto trade = Trade(L"T1", {L"O1", L"O2"});
    trade->orders[0]->sku_properties_name = L"颜色:<红>";
    trade->orders[0]->outer_iid = L"A&1";
    trade->orders[0]->refund_status = L"NO_REFUND";
    trade->orders[1]->refund_status = L"WAIT_SELLER_AGREE";
    trade->orders[1]->title = L"t<i>";
    const std::wstring block = BuildPackageTradeBlock(trade.get(), {L"O1", L"O2"}, kSettings);
    EXPECT_NE(block.find(L"&lt;&#x7EA2;&gt;"), std::wstring::npos);
    EXPECT_NE(block.find(L"A&amp;1"), std::wstring::npos);
    EXPECT_NE(block.find(L"t&lt;i&gt;"), std::wstring::npos);
    // O1: no refund → 无 in the refund cell; O2: no sku, no outer id → 无 twice, refund text.
    EXPECT_EQ(Count(block, L"\">无</td>"), 3u);
    // The status text is Chinese, so it has to be escaped the same way before it can be found in
    // the block.
    EXPECT_NE(block.find(L"<strong>" +
                         HtmlHexEscape(GetTradeCodeText(L"refund_status", L"WAIT_SELLER_AGREE")) +
                         L"</strong>"),
              std::wstring::npos);
    // Two sub-orders give four snapshot links. The ampersand between the address parameters is
    // itself escaped, as the address stands in an HTML attribute.
    EXPECT_EQ(Count(block, L"&amp;snapShot=true\" target=\"_blank\">"), 4u);
    EXPECT_NE(block.find(L"https://trade.test/trade/detail/tradeSnap.htm?tradeID=O2&amp;"),
              std::wstring::npos);
    // Without a trade the listed sub-orders do not matter; the result is exactly the missing-trade
    // block.
    EXPECT_EQ(BuildPackageTradeBlock(nullptr, {L"O1"}, kSettings), kMissingTradeBlock);
}

TEST(PackageOperLogPage, RowsInOrderWithOperationTexts)
{
    // Operation 1 has a text of its own, while 9 falls back to the one for unknown operations, and
    // its empty description still gets a row.
    const std::wstring page = BuildPackageOperLogPage(
        {{L"2024-05-01 10:00:00", 1, L"建 <1>"}, {L"2024-05-01 11:00:00", 9, L""}});
    const size_t first = page.find(HtmlHexEscape(L"生成包裹"));
    const size_t unknown = page.find(HtmlHexEscape(L"未知操作"));
    ASSERT_NE(first, std::wstring::npos);
    ASSERT_NE(unknown, std::wstring::npos);
    EXPECT_LT(first, unknown);
    EXPECT_NE(page.find(L"&#x5EFA;&nbsp;&lt;1&gt;"), std::wstring::npos);
    EXPECT_EQ(Count(page, L"<tr><td style="), 2u);
    EXPECT_EQ(page.find(L"</td></tr><tr><td style"), std::wstring::npos);
    EXPECT_TRUE(page.ends_with(L"</tbody></table></div></div></body></html>"));
}

class PackageOperLogOnDb : public daxtest::TradeDBTest {};

TEST_F(PackageOperLogOnDb, ReadsThePackagesRowsOnlyInIdOrder)
{
    // The first row has the later time, t2 before t1, so sorting by time instead of id would swap
    // the two rows of package 12. The last package id contains a quote, which the query must treat
    // as part of the value.
    m_db.execDML("insert into oper_log(packageid,opertype,desc,created) values "
                 "('12',2,'b','t2'),('13',1,'x','t9'),('12',NULL,'a','t1'),"
                 "('1''2',3,'q','t3');");
    std::vector<PackageOperLogRow> rows;
    ASSERT_TRUE(LoadPackageOperLogRows(m_db, L"12", rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].desc, L"b");
    // A NULL operation type reads as 0.
    EXPECT_EQ(rows[1].opertype, 0);
    // Emptied here so that the count below covers the second load alone.
    rows.clear();
    ASSERT_TRUE(LoadPackageOperLogRows(m_db, L"1'2", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].created, L"t3");
}

} // namespace
