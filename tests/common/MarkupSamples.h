/*
 * Holds complete markup strings as inline constants, so several test files can include them
 * without duplicate definitions. Adjacent literals are joined with nothing between them, so a
 * space at the end of a piece may be what separates two attributes. The parser tests depend on the
 * exact text, on the order of elements and on some child positions, so a change here usually needs
 * a matching change in their expectations.
 */
#pragma once

// Markup texts as the program's producers write them (log lines, panels,
// order lines, receiver headings, buyer cards), shared by the markup tests.

namespace markup_samples {

// The plainest shape: one block inside a panel inside a border.
inline constexpr const wchar_t* kLogLine =
    L"<Border><StackPanel><TextBlock "
    L"TextWrapping='Wrap'>开始下载订单</TextBlock></StackPanel></Border>";

// The escaped angle brackets must decode to text, not open an element named session.
inline constexpr const wchar_t* kErrorLine =
    L"<Border><StackPanel><TextBlock TextWrapping='Wrap' FontSize='16' Background='Red' "
    L"FontWeight='Bold'>店铺 a&amp;b 授权失败 &lt;session&gt;</TextBlock></StackPanel></Border>";

// The runs of spaces between blocks must add nothing to the plain text, and the childless borders
// and the image add none either. The link tagged add has to stay the first Hyperlink, because the
// tests find it by document order.
inline constexpr const wchar_t* kCustomQueryPanel =
    L"<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
    L"<StackPanel TextBlock.FontFamily='Tahoma'>   <TextBlock Padding='1, 3, 1, 3' "
    L"FontWeight='Bold'>管理自定义查询</TextBlock>   <TextBlock Padding='9, 6, 30, 7' "
    L"TextWrapping='Wrap'>通过<Hyperlink Tag='add' "
    L"ToolTip='添加自定义查询'>添加自定义查询</Hyperlink>"
    L"添加快捷查询</TextBlock>   <Border Height='1' Background='#9ebbdd' />   <Border Height='1' "
    L"Background='White' />   <StackPanel Margin='1, 7, 0, 3' Orientation='Vertical'>"
    L"<Image Source='12'/><TextBlock Margin='7, 0, 0, 0' VerticalAlignment='Center' "
    L"FontWeight='Bold'><Hyperlink Tag='17' ToolTip='近三天'>待发货</Hyperlink></TextBlock>"
    L"   </StackPanel></StackPanel></Border>";

// The grid must stay the border's first child and the status cell the grid's fourth, as the tests
// reach both by index. The two line breaks in that cell make three lines within one block.
inline constexpr const wchar_t* kOrderItem =
    L"<Border HorizontalAlignment='Left' VerticalAlignment='Center'><Grid><Grid.ColumnDefinitions>"
    L"<ColumnDefinition Width='Auto'/><ColumnDefinition Width='Auto'/><ColumnDefinition "
    L"Width='Auto'/><ColumnDefinition Width='Auto'/></Grid.ColumnDefinitions>"
    L"<Border Grid.Column='0' Margin='4'><Image Source='file:///pics/1_sum.jpg' Height='80' "
    L"Width='80' Stretch='Uniform'/></Border>"
    L"<Border Grid.Column='1' Margin='4'><StackPanel Margin='20, 0, 0, 0'><TextBlock><Hyperlink "
    L"Tag='item_detail'>T恤</Hyperlink></TextBlock><TextBlock>颜色:红</TextBlock><TextBlock>"
    L"Sku编号:S1</TextBlock></StackPanel></Border>"
    L"<Border Grid.Column='2' Margin='4'><StackPanel Margin='20, 0, 0, 0'><TextBlock>数量：2"
    L"</TextBlock><TextBlock>单价: 9.90</TextBlock><TextBlock>实付金额: 19.80</TextBlock>"
    L"</StackPanel></Border>"
    L"<Border Grid.Column='3' Margin='4'><TextBlock Margin='20, 0, 0, 0' "
    L"VerticalAlignment='Center'><Bold>退款成功</Bold><LineBreak/>退款id:88<LineBreak/>"
    L"<Hyperlink Tag='trade_item_detail'>订单详情</Hyperlink></TextBlock></Border></Grid></Border>";

// The first block takes its text from the Text attribute and has no content. The second uses all
// five predefined XML entities.
inline constexpr const wchar_t* kReceiverHeading =
    L"<Border><StackPanel Orientation='Horizontal'><TextBlock TextAlignment='Right' "
    L"FontWeight='Bold' Foreground='Navy' Width='60' Text='收件人:'/><TextBlock "
    L"Margin='2,0,16,0'>王&lt;小&gt;&amp;&apos;二&quot;</TextBlock><TextBlock Width='100'>"
    L"13800000000</TextBlock><TextBlock Margin='0,0,16,0'>浙江省杭州市西湖区</TextBlock>"
    L"</StackPanel></Border>";

// In the last block bare text is followed directly by a Run, and the two must join without a
// space.
inline constexpr const wchar_t* kResultReport =
    L"<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
    L"<StackPanel><TextBlock Padding='1, 3, 1, 3' FontWeight='Bold'><Run Foreground='Red'>"
    L"获取电子面单出错报告：无</Run></TextBlock><TextBlock Padding='1, 0, 0, 3' "
    L"FontWeight='Bold'><Run Foreground='Blue'>获取面单成功包裹信息</Run></TextBlock><StackPanel "
    L"Margin='1, 0, 0, 3' Orientation='Horizontal'><TextBlock Margin='20, 0, 0, 0' "
    L"VerticalAlignment='Center' FontWeight='Bold'>包裹数量：<Run Foreground='Blue'>3</Run>"
    L"</TextBlock></StackPanel></StackPanel></Border>";

// The root here is a Grid, not a Border. Cells are written column by column, and the plain text
// follows that order, not the rows. The cell spanning both columns must remain last, since a test
// reads it as the last child. The link has no Tag, so only its inline text tells what was clicked.
inline constexpr const wchar_t* kBuyerCard =
    L"<Grid VerticalAlignment='Center' HorizontalAlignment='Center'>    <Grid.ColumnDefinitions>"
    L"        <ColumnDefinition/>        <ColumnDefinition/>    </Grid.ColumnDefinitions>    "
    L"<Grid.RowDefinitions>        <RowDefinition/>        <RowDefinition/>        "
    L"<RowDefinition/>     </Grid.RowDefinitions>    <Border Grid.Column='0' Grid.Row='0'>"
    L"<TextBlock>买家昵称</TextBlock></Border>    <Border Grid.Column='0' Grid.Row='1'><TextBlock>"
    L"姓名</TextBlock></Border>    <Border Margin='5, 0, 5, 0' Grid.Column='1' Grid.Row='0'>"
    L"<TextBlock TextAlignment='Right'><Hyperlink>tb_buyer</Hyperlink></TextBlock></Border>    "
    L"<Border Margin='5, 0, 5, 0' Grid.Column='1' Grid.Row='1'><TextBlock "
    L"TextAlignment='Right'>张三</TextBlock></Border><Border Margin='5, 0, 5, 0' "
    L"Grid.ColumnSpan='2' Grid.Row='2'><TextBlock TextAlignment='Left' FontSize='18' "
    L"FontWeight='Bold' Foreground='Red'>针对虚拟号订单</TextBlock></Border></Grid>";

// Valid markup without any text block, so it parses but its plain text is empty.
inline constexpr const wchar_t* kGoodsPreview =
    L"<Border HorizontalAlignment='Left' VerticalAlignment='Center'><Image "
    L"Source='file:///pics/9_sum.jpg' Height='80' Width='80' Stretch='Uniform'/></Border>";

} // namespace markup_samples
