/*
 * Compares the markup built for a single sub-order and for a whole trade with complete expected
 * strings. SampleOrder supplies the values, SampleCells wraps the matching four cells, and kOpen
 * and kClose supply the frame, so a test changes a few fields and states only the part that should
 * differ. The exact comparisons fix layout and texts, searches for pieces cover optional lines and
 * escaping, and a run through ParseMarkup checks that values full of special characters leave the
 * markup well formed.
 */
#include "db/OrderMarkup.h"

#include "common/MarkupParser.h"

#include <gtest/gtest.h>

namespace {

const std::wstring kOpen = L"<Border HorizontalAlignment='Left' VerticalAlignment='Center'>"
                           L"<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/>"
                           L"<ColumnDefinition Width='Auto'/><ColumnDefinition Width='Auto'/>"
                           L"<ColumnDefinition Width='Auto'/></Grid.ColumnDefinitions>";
const std::wstring kClose = L"</Grid></Border>";

CTBOrderItem SampleOrder()
{
    CTBOrderItem order;
    order.pic_path = L"https://img.example/i1.jpg";
    order.title = L"纸巾 10包";
    order.sku_properties_name = L"颜色:白";
    order.outer_sku_id = L"SKU-1";
    order.item_meal_name = L"套餐A";
    order.outer_iid = L"IID-9";
    order.num = 3;
    order.price = L"12.50";
    order.payment = L"37.50";
    // Not an active refund, so the cell shows the status text, and the refund id R1 below must not
    // appear.
    order.refund_status = L"NO_REFUND";
    order.refund_id = L"R1";
    order.status = L"WAIT_SELLER_SEND_GOODS";
    return order;
}

// The four cells of SampleOrder; `row` is the text after "<Border " of each
// opening tag before "Grid.Column".
std::wstring SampleCells(const std::wstring& row, const std::wstring& state)
{
    // row is pasted directly before Grid.Column, so it needs its own trailing space, as in
    // "Grid.Row='0' ". state goes in as finished markup, which means that a caller has to escape
    // it.
    return L"<Border " + row +
           L"Grid.Column='0' Margin='4'><Image Source='file://https://img.example/i1.jpg_sum.jpg' "
           L"Height='80' Width='80' Stretch='Uniform'/></Border>"
           L"<Border " +
           row +
           L"Grid.Column='1' Margin='4'><StackPanel Margin='20, 0, 0, 0'><TextBlock>"
           L"<Hyperlink Tag='item_detail'>纸巾 10包</Hyperlink></TextBlock>"
           L"<TextBlock>颜色:白</TextBlock><TextBlock>Sku编号:SKU-1</TextBlock>"
           L"<TextBlock>套餐A</TextBlock><TextBlock>商家编码:IID-9</TextBlock>"
           L"</StackPanel></Border>"
           L"<Border " +
           row +
           L"Grid.Column='2' Margin='4'><StackPanel Margin='20, 0, 0, 0'>"
           L"<TextBlock>数量：3</TextBlock><TextBlock>单价: 12.50</TextBlock>"
           L"<TextBlock>实付金额: 37.50</TextBlock></StackPanel></Border>"
           L"<Border " +
           row +
           L"Grid.Column='3' Margin='4'><TextBlock Margin='20, 0, 0, 0' "
           L"VerticalAlignment='Center'>" +
           state +
           L"<LineBreak/><Hyperlink Tag='trade_item_detail'>订单详情</Hyperlink>"
           L"</TextBlock></Border>";
}

TEST(OrderMarkupTest, SubOrderWithoutActiveRefundShowsItsStatus)
{
    EXPECT_EQ(BuildOrderItemMarkup(SampleOrder()),
              kOpen + SampleCells(L"", L"等待卖家发货") + kClose);
}

TEST(OrderMarkupTest, ActiveRefundShowsRefundTextInBoldAndRefundId)
{
    struct Case {
        const wchar_t* refundStatus;
        const wchar_t* refundId;
        std::wstring state;
    };
    // Known codes turn into texts, CLOSED falls back to the order status like NO_REFUND, and an
    // unknown code is shown as it is, but escaped.
    const Case cases[] = {
        {L"SUCCESS", L"R1", L"<Bold>退款成功</Bold><LineBreak/>退款id:R1"},
        {L"WAIT_SELLER_AGREE", L"R2",
         L"<Bold>买家已经申请退款，等待卖家同意</Bold><LineBreak/>退款id:R2"},
        // An empty status counts as an active refund with an empty text.
        {L"", L"", L"<Bold></Bold><LineBreak/>退款id:"},
        {L"CLOSED", L"R3", L"等待卖家发货"},
        {L"ODD<&>", L"R<4>", L"<Bold>ODD&lt;&amp;&gt;</Bold><LineBreak/>退款id:R&lt;4&gt;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.refundStatus)));
        CTBOrderItem order = SampleOrder();
        order.refund_status = c.refundStatus;
        order.refund_id = c.refundId;
        EXPECT_EQ(BuildOrderItemMarkup(order), kOpen + SampleCells(L"", c.state) + kClose);
    }
}

TEST(OrderMarkupTest, OptionalGoodsLinesFollowTheirTexts)
{
    CTBOrderItem order = SampleOrder();
    order.sku_properties_name.clear(); // the SKU number needs its properties
    order.item_meal_name.clear();
    order.outer_iid.clear();
    const std::wstring markup = BuildOrderItemMarkup(order);
    // The title is followed directly by the end of the panel, so the missing texts leave no empty
    // TextBlock behind.
    EXPECT_NE(markup.find(L"纸巾 10包</Hyperlink></TextBlock></StackPanel></Border>"),
              std::wstring::npos);
    EXPECT_EQ(markup.find(L"Sku编号"), std::wstring::npos);
    EXPECT_EQ(markup.find(L"商家编码"), std::wstring::npos);

    order = SampleOrder();
    // Now the other way round: the properties stay, only the SKU line goes, and the meal name
    // moves up next to them.
    order.outer_sku_id.clear();
    EXPECT_NE(BuildOrderItemMarkup(order).find(
                  L"<TextBlock>颜色:白</TextBlock><TextBlock>套餐A</TextBlock>"),
              std::wstring::npos);
}

TEST(OrderMarkupTest, SpecialCharactersOfValuesBecomeEntities)
{
    CTBOrderItem order = SampleOrder();
    // The path ends up in an attribute quoted with apostrophes, so an unescaped apostrophe would
    // end the attribute early.
    order.pic_path = L"C:\\pics\\a'b&<c>";
    order.title = L"Tom's <b>&</b> \"q\"";
    order.sku_properties_name = L"size:<L>";
    order.outer_sku_id = L"a&b";
    order.item_meal_name = L"x>y";
    order.outer_iid = L"it's";
    order.price = L"<1>";
    order.payment = L"&2";
    const std::wstring markup = BuildOrderItemMarkup(order);
    for (const wchar_t* piece : {
             L"<Image Source='file://C:\\pics\\a&apos;b&amp;&lt;c&gt;_sum.jpg' Height='80'",
             L"<Hyperlink Tag='item_detail'>Tom&apos;s &lt;b&gt;&amp;&lt;/b&gt; "
             L"&quot;q&quot;</Hyperlink>",
             L"<TextBlock>size:&lt;L&gt;</TextBlock><TextBlock>Sku编号:a&amp;b</TextBlock>",
             L"<TextBlock>x&gt;y</TextBlock><TextBlock>商家编码:it&apos;s</TextBlock>",
             L"<TextBlock>单价: &lt;1&gt;</TextBlock><TextBlock>实付金额: &amp;2</TextBlock>",
         }) {
        EXPECT_NE(markup.find(piece), std::wstring::npos) << testing::PrintToString(piece);
    }
}

TEST(OrderMarkupTest, MarkupParsesWhateverTheValuesHold)
{
    CTBOrderItem order = SampleOrder();
    // Goes through the text fields by pointer to member. The value holds both quote kinds, a tag,
    // an ampersand and a closing TextBlock, which would end the surrounding element if it got
    // through raw. The odd refund_status counts as an active refund, so refund_id is shown and
    // tested as well.
    for (std::wstring CTBOrderItem::*field :
         {&CTBOrderItem::pic_path, &CTBOrderItem::title, &CTBOrderItem::sku_properties_name,
          &CTBOrderItem::outer_sku_id, &CTBOrderItem::item_meal_name, &CTBOrderItem::outer_iid,
          &CTBOrderItem::price, &CTBOrderItem::payment, &CTBOrderItem::refund_status,
          &CTBOrderItem::refund_id})
        order.*field = L"a'b\"c<d>&e</TextBlock>";
    TradeWithOrders trade;
    trade.orders.push_back(std::make_unique<CTBOrderItem>(order));
    EXPECT_NE(ParseMarkup(BuildOrderItemMarkup(order)), nullptr);
    EXPECT_NE(ParseMarkup(BuildTradeOrdersMarkup(trade)), nullptr);
    // A second sub-order brings in the row definitions, which a trade with one does not have.
    trade.orders.push_back(std::make_unique<CTBOrderItem>(SampleOrder()));
    EXPECT_NE(ParseMarkup(BuildTradeOrdersMarkup(trade)), nullptr);
}

TEST(OrderMarkupTest, TradeGetsOneGridRowPerSubOrder)
{
    TradeWithOrders trade;
    // No sub-orders still give the full frame, with nothing between the column definitions and the
    // closing tags.
    EXPECT_EQ(BuildTradeOrdersMarkup(trade), kOpen + kClose);

    trade.orders.push_back(std::make_unique<CTBOrderItem>(SampleOrder()));
    // With one sub-order the cells already carry Grid.Row='0', unlike those of
    // BuildOrderItemMarkup, but there are no row definitions yet.
    EXPECT_EQ(BuildTradeOrdersMarkup(trade),
              kOpen + SampleCells(L"Grid.Row='0' ", L"等待卖家发货") + kClose);

    // Together with the first one this makes three rows. The ids R1 and R2 show that rows follow
    // the order of trade.orders.
    for (int i = 0; i < 2; ++i) {
        auto order = std::make_unique<CTBOrderItem>(SampleOrder());
        order->refund_status = L"SUCCESS";
        order->refund_id = L"R" + std::to_wstring(i + 1);
        trade.orders.push_back(std::move(order));
    }
    EXPECT_EQ(BuildTradeOrdersMarkup(trade),
              kOpen +
                  L"<Grid.RowDefinitions><RowDefinition/><RowDefinition/><RowDefinition/>"
                  L"</Grid.RowDefinitions>" +
                  SampleCells(L"Grid.Row='0' ", L"等待卖家发货") +
                  SampleCells(L"Grid.Row='1' ", L"<Bold>退款成功</Bold><LineBreak/>退款id:R1") +
                  SampleCells(L"Grid.Row='2' ", L"<Bold>退款成功</Bold><LineBreak/>退款id:R2") +
                  kClose);
}

} // namespace
