/*
 * Turns sub-orders into markup for a grid with four columns: picture, goods, amounts and state.
 * BuildTradeOrdersMarkup collects pointers and passes them to BuildOrderRowsMarkup, which numbers
 * the rows; BuildOrderItemMarkup writes a single sub-order without a row number. Both fill the
 * cells through AppendOrderCells between the same opening and closing text.
 */
#include "db/OrderMarkup.h"

#include "common/MarkupEscape.h"
#include "db/RecordStatements.h"
#include "db/TradeCodeTexts.h"

#include <optional>
#include <vector>

namespace {

// The Border and Grid opened here are closed by kOuterClose. Row definitions, if wanted, must
// follow directly, before the first cell.
constexpr const wchar_t* kOuterOpen =
    L"<Border HorizontalAlignment='Left' VerticalAlignment='Center'>"
    L"<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/>"
    L"<ColumnDefinition Width='Auto'/><ColumnDefinition Width='Auto'/>"
    L"<ColumnDefinition Width='Auto'/></Grid.ColumnDefinitions>";
constexpr const wchar_t* kOuterClose = L"</Grid></Border>";
constexpr const wchar_t* kStackPanel = L"<StackPanel Margin='20, 0, 0, 0'>";

void OpenCell(std::wstring& out, std::optional<int> row, int column)
{
    out += L"<Border ";
    if (row) {
        out += L"Grid.Row='";
        AppendDecimal(out, *row);
        out += L"' ";
    }
    out += L"Grid.Column='";
    AppendDecimal(out, column);
    out += L"' Margin='4'>";
}

// Only the value is escaped. The label goes in as it is, so it has to be fixed text that is
// already valid markup.
void AppendTextBlock(std::wstring& out, std::wstring_view label, std::wstring_view value)
{
    out += L"<TextBlock>";
    out += label;
    out += EscapeMarkupText(value);
    out += L"</TextBlock>";
}

void AppendOrderCells(std::wstring& out, const CTBOrderItem& order, std::optional<int> row)
{
    OpenCell(out, row, 0);
    out += L"<Image Source='file://";
    out += EscapeMarkupText(order.pic_path);
    out += L"_sum.jpg' Height='80' Width='80' Stretch='Uniform'/></Border>";

    OpenCell(out, row, 1);
    out += kStackPanel;
    out += L"<TextBlock><Hyperlink Tag='item_detail'>";
    out += EscapeMarkupText(order.title);
    out += L"</Hyperlink></TextBlock>";
    // The SKU number appears only beneath SKU properties; a sub-order that has a number but no
    // properties shows neither line.
    if (!order.sku_properties_name.empty()) {
        AppendTextBlock(out, L"", order.sku_properties_name);
        if (!order.outer_sku_id.empty())
            AppendTextBlock(out, L"Sku编号:", order.outer_sku_id);
    }
    if (!order.item_meal_name.empty())
        AppendTextBlock(out, L"", order.item_meal_name);
    if (!order.outer_iid.empty())
        AppendTextBlock(out, L"商家编码:", order.outer_iid);
    out += L"</StackPanel></Border>";

    OpenCell(out, row, 2);
    out += kStackPanel;
    out += L"<TextBlock>数量：";
    AppendDecimal(out, order.num);
    out += L"</TextBlock>";
    AppendTextBlock(out, L"单价: ", order.price);
    AppendTextBlock(out, L"实付金额: ", order.payment);
    out += L"</StackPanel></Border>";

    OpenCell(out, row, 3);
    out += L"<TextBlock Margin='20, 0, 0, 0' VerticalAlignment='Center'>";
    // An active refund takes the place of the order status: the cell then shows the refund state
    // in bold and the refund id. Otherwise it shows the status text alone.
    if (IsRefundActive(order.refund_status)) {
        out += L"<Bold>";
        out += EscapeMarkupText(GetTradeCodeText(L"refund_status", order.refund_status.c_str()));
        out += L"</Bold><LineBreak/>退款id:";
        out += EscapeMarkupText(order.refund_id);
    } else {
        out += EscapeMarkupText(GetTradeCodeText(L"status", order.status.c_str()));
    }
    out += L"<LineBreak/><Hyperlink Tag='trade_item_detail'>订单详情</Hyperlink>"
           L"</TextBlock></Border>";
}

} // namespace

std::wstring BuildOrderItemMarkup(const CTBOrderItem& order)
{
    std::wstring out = kOuterOpen;
    AppendOrderCells(out, order, std::nullopt);
    out += kOuterClose;
    return out;
}

std::wstring BuildTradeOrdersMarkup(const TradeWithOrders& trade)
{
    // These pointers are borrowed from the trade, which keeps ownership; they are used only until
    // this call returns.
    std::vector<const CTBOrderItem*> orders;
    orders.reserve(trade.orders.size());
    for (const auto& order : trade.orders)
        orders.push_back(order.get());
    return BuildOrderRowsMarkup(orders);
}

std::wstring BuildOrderRowsMarkup(std::span<const CTBOrderItem* const> orders)
{
    std::wstring out = kOuterOpen;
    // A grid without row definitions has one implicit row, so a single entry with Grid.Row='0'
    // needs none.
    if (orders.size() > 1) {
        out += L"<Grid.RowDefinitions>";
        for (size_t i = 0; i < orders.size(); ++i)
            out += L"<RowDefinition/>";
        out += L"</Grid.RowDefinitions>";
    }
    int row = 0;
    for (const CTBOrderItem* order : orders) {
        // The row number advances for null entries too, which keeps positions aligned with the
        // caller's list: entries A, null, B fill rows 0 and 2 and leave row 1 empty.
        if (order)
            AppendOrderCells(out, *order, row);
        ++row;
    }
    out += kOuterClose;
    return out;
}
