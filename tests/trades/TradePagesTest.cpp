/*
 * Checks the HTML built for a trade's detail pages by searching the page text for exact fragments.
 * Each test takes a fresh sample from DetailTrade, changes the fields it is about, builds a page
 * and looks for what must and must not be in it. TradePage calls the trade view's builder with a
 * fixed time and fixed addresses, so neither the clock nor a configuration affects a result. The
 * two builders of the sub-order view are called directly with the same settings, to show what they
 * share with the trade view and what they leave out.
 */
#include "trades/TradePages.h"

#include "tests/trades/DetailSamples.h"

#include <gtest/gtest.h>

namespace {

using daxtest::CountOf;
using daxtest::DetailTrade;
using daxtest::Has;

// The virtual number cases count their expiry from this time; moving it changes which of them are
// still valid.
const std::wstring kNow = L"2023-11-15 12:00:00";
// Each address has its own host, so a link or image built from the wrong setting does not match
// the expected fragment.
const DetailPageSettings kSettings{L"https://web.test", L"https://icon.test", L"https://trade.test",
                                   L"https://chat.test"};

// Without a number the trade counts as having none stored, and the page then has no virtual number
// row.
std::wstring TradePage(const TradeWithOrders& trade,
                       const std::optional<StoredVirtualNumber>& number = std::nullopt)
{
    return BuildTradeViewTradePage(trade, number, kSettings, kNow);
}

TEST(TradePages, NotesAppearOnlyWhenSetWithTheMarkFirst)
{
    TradeWithOrders trade = DetailTrade();
    std::wstring page = TradePage(trade);
    EXPECT_FALSE(Has(page, L"买家留言")) << "no message, no paragraph";
    EXPECT_FALSE(Has(page, L"卖家备注"));

    trade.trade.mark_desc = L"加急";
    trade.trade.buyer_message = L"快发";
    trade.trade.seller_memo = L"送赠品";
    page = TradePage(trade);
    // The mark stands alone in bold, without a label. Message and memo come out as numeric
    // references, one per Chinese character: 快 is U+5FEB, so &#x5FEB;.
    const size_t mark = page.find(L"<p><b>加急</b></p>");
    const size_t message = page.find(L"<p><b>买家留言：</b>&#x5FEB;&#x53D1;</p>");
    const size_t memo = page.find(L"<p><b>卖家备注：</b>&#x9001;&#x8D60;&#x54C1;</p>");
    // A missing paragraph gives npos, the largest size_t, which would pass as the right side of
    // EXPECT_LT. All three must be found before their order means anything.
    ASSERT_NE(mark, std::wstring::npos);
    ASSERT_NE(message, std::wstring::npos);
    ASSERT_NE(memo, std::wstring::npos);
    EXPECT_LT(mark, message);
    EXPECT_LT(message, memo);
}

TEST(TradePages, AddressCarriesThePhoneOnlyWhenThereIsOne)
{
    TradeWithOrders trade = DetailTrade();
    // Without a phone the mobile number is followed directly by the address, with a single comma
    // and no empty place between them.
    EXPECT_TRUE(Has(TradePage(trade), L"地址：张*，138****0000，浙江省杭州市西湖区文三路**</td>"));
    trade.trade.receiver_phone = L"0571-1234";
    EXPECT_TRUE(Has(TradePage(trade),
                    L"地址：张*，138****0000，0571-1234，浙江省杭州市西湖区文三路**</td>"));
    EXPECT_TRUE(Has(BuildOrderViewTradePage(trade, kSettings), L"，0571-1234，浙江省"));
}

TEST(TradePages, BuyerBlockFormsPostTheirFields)
{
    const std::wstring page = TradePage(DetailTrade());
    // The chat form posts the ID AAopen1 as buyer_nick, not the nick 买家甲 that is shown before it.
    EXPECT_TRUE(Has(page, L"昵称：买家甲 ID：AAopen1<form action=\"about:tb_orv:dax_open_aliim\" "
                          L"method=\"post\" enctype=\"text/plain\"><input type=\"hidden\" "
                          L"name=\"seller_nick\" value=\"小店\"><input type=\"hidden\" "
                          L"name=\"buyer_nick\" value=\"AAopen1\"><input type=\"submit\" "
                          L"value=\"打开旺旺\"></form>"));
    EXPECT_TRUE(Has(page, L"<form action=\"about:tb_orv:dax_open_decrypt_batch\" method=\"post\" "
                          L"enctype=\"text/plain\"><input type=\"hidden\" name=\"seller_nick\" "
                          L"value=\"小店\"><input type=\"hidden\" name=\"tid\" value=\"3021\">"
                          L"查看买家信息<input type=\"image\" "
                          L"src=\"https://web.test/img/openlock.png\"></form>"));
    EXPECT_TRUE(Has(page, L"电话：138****0000"));
    EXPECT_TRUE(Has(page, L"姓名：张*"));
    EXPECT_TRUE(Has(page, L"<b>商品信息</b>"));
}

TEST(TradePages, VirtualNumberRowWhileValidAndExtendableNearItsEnd)
{
    struct Case {
        const char* note;
        std::wstring scene;
        std::wstring expiry;
        bool row;
        bool button;
    };
    // The row needs an expiry later than kNow; the button also needs a scene starting with 1 and
    // at most three days left. From 11-15 12:00:00, an expiry of 11-18 12:00:00 is exactly three
    // days and keeps the button, one second more loses it. The text that is not a date has 20
    // characters, longer than a full time, so it is a different case from the short 2099-1-1.
    const Case cases[] = {
        {"two days left, scene 1005", L"1005", L"2023-11-17 12:00:00", true, true},
        {"exactly three days left", L"1006", L"2023-11-18 12:00:00", true, true},
        {"three days and a second", L"1005", L"2023-11-18 12:00:01", true, false},
        {"four days left", L"1005", L"2023-11-19 12:00:00", true, false},
        {"a scene not starting with 1", L"2005", L"2023-11-16 12:00:00", true, false},
        {"an empty scene", L"", L"2023-11-16 12:00:00", true, false},
        {"expires now", L"1005", L"2023-11-15 12:00:00", false, false},
        {"expired", L"1005", L"2023-11-14 12:00:00", false, false},
        {"an expiry that is not a date", L"1005", L"soon, surely not yet", false, false},
        {"an empty expiry", L"1005", L"", false, false},
        {"a short expiry (read as the current time)", L"1005", L"2099-1-1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const std::wstring page =
            TradePage(DetailTrade(), StoredVirtualNumber{c.scene, L"170-1", c.expiry});
        // Compared both ways, so a row that should be absent fails too. With an empty expiry the
        // fragment ends at its label and still finds a row printed without a date.
        EXPECT_EQ(
            Has(page, L"<tr><td>虚拟手机号：170-1</td><td colspan=\"2\">虚拟号有效期：" + c.expiry),
            c.row);
        EXPECT_EQ(Has(page, L"about:tb_orv:dax_secret_extend"), c.button);
        if (c.button) {
            // The form closes right before the cell and the row do, which places the button inside
            // the number's row.
            EXPECT_TRUE(Has(page, L"name=\"tid\" value=\"3021\"><input type=\"submit\" "
                                  L"value=\"延长使用期\"></form></td></tr>"));
        }
    }
    EXPECT_FALSE(Has(TradePage(DetailTrade()), L"虚拟手机号")) << "no stored number";
}

TEST(TradePages, PaymentAndRatingSpanAllOrderRowsOnce)
{
    TradeWithOrders trade = DetailTrade(3);
    trade.trade.seller_rate = 1;
    for (const std::wstring& page : {TradePage(trade), BuildOrderViewTradePage(trade, kSettings)}) {
        // No virtual number is passed, as its row would be an eighth in the trade view.
        EXPECT_EQ(CountOf(page, L"<tr>"), 7u)
            << "two buyer rows, the head, the trade line, three order rows";
        EXPECT_EQ(CountOf(page, L"rowspan=\"3\""), 2u);
        EXPECT_TRUE(Has(page, L"<td rowspan=\"3\"><b>48.00</b><br>(含快递6.00)</td>"
                              L"<td rowspan=\"3\">卖家已评</td></tr>"));
        // Both spanning cells belong to the first order row, so they must come before the second
        // order's title.
        EXPECT_LT(page.find(L"rowspan"), page.find(L"宝贝302"));
    }
}

TEST(TradePages, RatingTexts)
{
    // The first argument is the seller's rating and the second the buyer's; the two mixed cases
    // would fail if they were swapped.
    EXPECT_EQ(RatingText(1, 1), L"已互评");
    EXPECT_EQ(RatingText(1, 0), L"卖家已评");
    EXPECT_EQ(RatingText(0, 1), L"买家已评");
    EXPECT_EQ(RatingText(0, 0), L"未评");
}

TEST(TradePages, OrderRowsShowGoodsRefundAndStatus)
{
    TradeWithOrders trade = DetailTrade(2);
    CTBOrderItem& first = *trade.orders[0];
    // The first order has an open refund, a sku text and a goods code; the second has only a
    // closed refund. The counts below rely on this difference between the rows.
    first.refund_status = L"WAIT_SELLER_AGREE";
    first.sku_properties_name = L"颜色:红";
    first.outer_iid = L"SKU-9";
    trade.orders[1]->refund_status = L"CLOSED";
    const std::wstring page = TradePage(trade);
    // The link carries the sub-order's id 301, not the trade's 3021, and its ampersand is escaped
    // for the attribute. It is expected twice, around the picture and around the title.
    const std::wstring snap = L"<a href=\"https://trade.test/trade/detail/tradeSnap.htm?tradeID=301"
                              L"&amp;snapShot=true\" target=\"_blank\">";
    EXPECT_TRUE(Has(page, L"<td class=\"goods\">" + snap +
                              L"<img width=\"50\" src=\"https://img.test/301.jpg\"></a>" + snap +
                              L"宝贝301</a><p>颜色:红</p><p>商家编码：SKU-9</p></td>"
                              L"<td>12.50</td><td>2</td><td>1.00</td><td><b>"));
    EXPECT_EQ(CountOf(page, L"<td>无</td>"), 1u) << "a closed refund is no refund";
    EXPECT_FALSE(Has(page, L"<b>WAIT_SELLER_AGREE</b>")) << "the code shows as its text";
    EXPECT_EQ(CountOf(page, L"<p>"), 2u) << "no empty sku or code paragraphs";
    EXPECT_TRUE(Has(page, L"<span>订单号:3021</span><span>创建时间: 2023-11-14 10:00:00</span>"
                          L"<span>支付时间: 2023-11-14 10:05:00</span></td><td><img "
                          L"src=\"https://icon.test/sys/common/icon/trade/op_memo_2.png\">"));
    // The trade line spans seven columns beside its icon cell. The page of a single sub-order
    // spans five, since it lacks the payment and rating columns.
    EXPECT_TRUE(Has(page, L"<td colspan=\"7\""));
}

TEST(TradePages, SubOrderViewPagesLeaveOutChatNumberAndHeading)
{
    TradeWithOrders trade = DetailTrade(3);
    const std::wstring tradePage = BuildOrderViewTradePage(trade, kSettings);
    EXPECT_FALSE(Has(tradePage, L"dax_open_aliim"));
    EXPECT_FALSE(Has(tradePage, L" ID："));
    EXPECT_FALSE(Has(tradePage, L"商品信息"));
    EXPECT_TRUE(Has(tradePage, L"dax_open_decrypt_batch"));

    // The middle one of three orders is picked, so a neighbour let through on either side shows
    // up.
    const std::wstring orderPage = BuildOrderViewOrderPage(trade, L"302", kSettings);
    EXPECT_TRUE(Has(orderPage, L"宝贝302"));
    EXPECT_FALSE(Has(orderPage, L"宝贝301"));
    EXPECT_FALSE(Has(orderPage, L"宝贝303"));
    EXPECT_FALSE(Has(orderPage, L"rowspan")) << "no payment or rating cells";
    EXPECT_FALSE(Has(orderPage, L"实收款"));
    EXPECT_TRUE(Has(orderPage, L"<col style=\"width:54%\">"));
    EXPECT_TRUE(Has(orderPage, L"<td colspan=\"5\""));
    EXPECT_TRUE(Has(orderPage, L"查看买家信息"));
    // 30 is the beginning of 301, 302 and 303: a comparison by prefix would show their titles,
    // which all contain 宝贝30.
    EXPECT_FALSE(Has(BuildOrderViewOrderPage(trade, L"30", kSettings), L"宝贝30"))
        << "the oid compares exactly";
}

TEST(TradePages, OutsideTextsCannotLeaveTheirTextOrAttribute)
{
    // The fields get the characters that could end a text or a quoted attribute, and each is
    // looked for at the place where the page prints it.
    TradeWithOrders trade = DetailTrade(1);
    TradeRecord& t = trade.trade;
    t.buyer_nick = L"<b>买\"家</b>";
    t.seller_nick = L"店\"><script>x</script>";
    t.tid = L"30'21&";
    t.receiver_address = L"路<1>号 & \"楼\"";
    t.buyer_message = L"A&B <i>";
    // The emoji lies beyond the BMP, two units in UTF-16. It must become the one reference
    // &#x1F600;, not one for each half.
    t.seller_memo = L"笑\U0001F600'";
    trade.orders[0]->pic_path = L"x\" onerror=\"alert(1)";
    trade.orders[0]->title = L"T&<>'\"";
    const std::wstring page = TradePage(trade);
    EXPECT_FALSE(Has(page, L"<script>"));
    EXPECT_FALSE(Has(page, L"<b>买\"家</b>"));
    // An escaped quote leaves &quot; before onerror, so this fragment appears only if the quote
    // came through raw.
    EXPECT_FALSE(Has(page, L"\" onerror"));
    EXPECT_TRUE(Has(page, L"昵称：&lt;b&gt;买&quot;家&lt;/b&gt;"));
    EXPECT_TRUE(
        Has(page, L"name=\"seller_nick\" value=\"店&quot;&gt;&lt;script&gt;x&lt;/script&gt;\""));
    EXPECT_TRUE(Has(page, L"name=\"tid\" value=\"30&apos;21&amp;\""));
    EXPECT_TRUE(Has(page, L"路&lt;1&gt;号 &amp; &quot;楼&quot;"));
    EXPECT_TRUE(Has(page, L"src=\"x&quot; onerror=&quot;alert(1)\""));
    EXPECT_TRUE(Has(page, L"T&amp;&lt;&gt;&apos;&quot;</a>"));
    // The ampersand becomes &amp; and the space &nbsp;. Escaping a second time would turn these
    // into &amp;amp; and &amp;nbsp;.
    EXPECT_TRUE(Has(page, L"<b>买家留言：</b>A&amp;B&nbsp;&lt;i&gt;</p>")) << "escaped once";
    EXPECT_TRUE(Has(page, L"<b>卖家备注：</b>&#x7B11;&#x1F600;&apos;</p>"));
    EXPECT_TRUE(Has(page, L"订单号:30&apos;21&amp;"));
}

TEST(TradePages, TradeWithoutOrdersStillBuilds)
{
    // The payment and rating cells hang on the first order row, so without orders there are none,
    // yet the page must still close its tags.
    const std::wstring page = TradePage(DetailTrade(0));
    EXPECT_FALSE(Has(page, L"rowspan"));
    EXPECT_TRUE(Has(page, L"</table></div></div></body></html>"));
}

} // namespace
