/*
 * Builds the HTML pages of the trade and sub-order detail views by appending pieces to one string.
 * Each of the three page builders opens the page, writes the notes and the buyer block, then the
 * goods table, and closes the page; they differ in the chat form, the virtual-number row and the
 * columns. Buttons are small forms that post to "about:tb_orv:" commands with the seller, and the
 * trade or buyer, in hidden fields. No state is kept between calls: the current time and the hosts
 * come in as arguments. The helpers leave tags open for one another, so their order matters.
 */
#include "trades/TradePages.h"

#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/TradeCodeTexts.h"
#include "trades/DetailPageHtml.h"

#include <array>

namespace {

// Head table and row table both take their widths from here, so they line up; the widths add up to
// 100%. AppendOrderCells fills the first six columns of each row, AppendTradeCells the last two,
// once for the whole trade. A column added here needs its cell there and a wider span in
// AppendTradeLine.
constexpr std::array<DetailColumn, 8> kTradeColumns{{{L"宝贝", L"35%"},
                                                     {L"单价", L"8%"},
                                                     {L"数量", L"8%"},
                                                     {L"优惠", L"8%"},
                                                     {L"售后", L"11%"},
                                                     {L"交易状态", L"11%"},
                                                     {L"实收款", L"11%"},
                                                     {L"评价", L"8%"}}};
// The first six trade columns again; the 19% of the two dropped ones goes to the goods column (35
// + 11 + 8 = 54).
constexpr std::array<DetailColumn, 6> kOrderColumns{{{L"宝贝", L"54%"},
                                                     {L"单价", L"8%"},
                                                     {L"数量", L"8%"},
                                                     {L"优惠", L"8%"},
                                                     {L"售后", L"11%"},
                                                     {L"交易状态", L"11%"}}};

enum class BuyerBlock { WithChat, WithoutChat };

// Counted in characters: an expiry of 15 or fewer is treated by SecondsLeft as no time left.
constexpr size_t kShortestDateTimeText = 16;

// Only the value goes through AppendText; the name is written as it is, so pass a literal without
// markup characters.
void AppendHidden(std::wstring& out, const wchar_t* name, const std::wstring& value)
{
    out += L"<input type=\"hidden\" name=\"";
    out += name;
    out += L"\" value=\"";
    AppendText(out, value);
    out += L"\">";
}

// Leaves the form open: the caller adds the fields, a submit control and the closing tag. With
// text/plain the browser posts each field as name=value on a line of its own, without
// percent-encoding.
void OpenCommandForm(std::wstring& out, const wchar_t* command)
{
    out += L"<form action=\"about:tb_orv:";
    out += command;
    out += L"\" method=\"post\" enctype=\"text/plain\">";
}

// The seller and the trade, as every command but the chat posts them.
void AppendTradeForm(std::wstring& out, const wchar_t* command, const TradeRecord& trade)
{
    // The form is still open on return, so that the caller can add its own button before closing
    // it.
    OpenCommandForm(out, command);
    AppendHidden(out, L"seller_nick", trade.seller_nick);
    AppendHidden(out, L"tid", trade.tid);
}

void AppendNotes(std::wstring& out, const TradeRecord& trade)
{
    // The div is written even when all three notes are empty; each note brings its own paragraph
    // only when it has text.
    out += L"<div class=\"notes\">";
    if (!trade.mark_desc.empty()) {
        out += L"<p><b>";
        AppendText(out, trade.mark_desc);
        out += L"</b></p>";
    }
    // One escape for these two: the hexadecimal one covers the markup characters too.
    if (!trade.buyer_message.empty()) {
        out += L"<p><b>买家留言：</b>";
        out += HtmlHexEscape(trade.buyer_message);
        out += L"</p>";
    }
    if (!trade.seller_memo.empty()) {
        out += L"<p><b>卖家备注：</b>";
        out += HtmlHexEscape(trade.seller_memo);
        out += L"</p>";
    }
    out += L"</div>";
}

void AppendAddress(std::wstring& out, const TradeRecord& trade)
{
    out += L"地址：";
    AppendText(out, trade.receiver_name);
    out += L"，";
    AppendText(out, trade.receiver_mobile);
    // The separator belongs to the optional phone, so a trade without one shows no doubled comma.
    // State, city, district and street follow without separators, as one address.
    if (!trade.receiver_phone.empty()) {
        out += L"，";
        AppendText(out, trade.receiver_phone);
    }
    out += L"，";
    AppendText(out, trade.receiver_state);
    AppendText(out, trade.receiver_city);
    AppendText(out, trade.receiver_district);
    AppendText(out, trade.receiver_address);
}

// One cell plus one of colspan 2 fill the three columns of the buyer table. The caller has already
// decided that the number is valid; only the extension button depends on a flag here.
void AppendVirtualNumberRow(std::wstring& out, const TradeRecord& trade,
                            const StoredVirtualNumber& number, bool extendable)
{
    out += L"<tr><td>虚拟手机号：";
    AppendText(out, number.secretNo);
    out += L"</td><td colspan=\"2\">虚拟号有效期：";
    AppendText(out, number.expireTime);
    if (extendable) {
        AppendTradeForm(out, L"dax_secret_extend", trade);
        out += L"<input type=\"submit\" value=\"延长使用期\"></form>";
    }
    out += L"</td></tr>";
}

// A null number means no virtual-number row; the pointer is used only during the call. Rows must
// fill three columns: nick, phone and name in the first, the decrypt form and the address over two
// columns in the second.
void AppendBuyerBlock(std::wstring& out, const TradeRecord& trade, BuyerBlock block,
                      const StoredVirtualNumber* number, bool extendable,
                      const DetailPageSettings& settings)
{
    out += L"<hr><b>买家信息</b><table class=\"buyer\"><colgroup><col style=\"width:35%\">"
           L"<col style=\"width:35%\"><col style=\"width:30%\"></colgroup><tr><td>昵称：";
    AppendText(out, trade.buyer_nick);
    if (block == BuyerBlock::WithChat) {
        out += L" ID：";
        AppendText(out, trade.encrypt_buyer_nick);
        // Opened directly, not through AppendTradeForm, because the chat command takes a buyer
        // instead of a tid. The buyer_nick it posts is the encrypted one, not the nick displayed
        // before it.
        OpenCommandForm(out, L"dax_open_aliim");
        AppendHidden(out, L"seller_nick", trade.seller_nick);
        AppendHidden(out, L"buyer_nick", trade.encrypt_buyer_nick);
        out += L"<input type=\"submit\" value=\"打开旺旺\"></form>";
    }
    out += L"</td><td>电话：";
    AppendText(out, trade.receiver_mobile);
    out += L"</td><td>姓名：";
    AppendText(out, trade.receiver_name);
    out += L"</td></tr><tr><td>";
    AppendTradeForm(out, L"dax_open_decrypt_batch", trade);
    // An image input submits the form when clicked, and the browser adds the click position as
    // fields x and y to the posted seller_nick and tid.
    out += L"查看买家信息<input type=\"image\" src=\"";
    AppendText(out, settings.webHost + L"/img/openlock.png");
    out += L"\"></form></td><td colspan=\"2\">";
    AppendAddress(out, trade);
    out += L"</td></tr>";
    if (number)
        AppendVirtualNumberRow(out, trade, *number, extendable);
    out += L"</table><hr>";
}

// The light blue line of the trade: its number and times, and the memo flag.
void AppendTradeLine(std::wstring& out, const TradeRecord& trade, int span,
                     const DetailPageSettings& settings)
{
    // The span is the column count less one, since the flag cell takes the last place: 7 for the
    // eight trade columns, 5 for the six of the sub-order page.
    out += L"<table class=\"tradeline\"><tr><td colspan=\"";
    out += std::to_wstring(span);
    out += L"\" style=\"text-align:left\"><span>订单号:";
    AppendText(out, trade.tid);
    out += L"</span><span>创建时间: ";
    AppendText(out, trade.created);
    out += L"</span><span>支付时间: ";
    AppendText(out, trade.pay_time);
    out += L"</span></td><td><img src=\"";
    // The flag number picks the picture: seller_flag 3 gives op_memo_3.png.
    AppendText(out, settings.iconHost + L"/sys/common/icon/trade/op_memo_" +
                        std::to_wstring(trade.seller_flag) + L".png");
    out += L"\"></td></tr></table>";
}

void AppendGoodsCell(std::wstring& out, const CTBOrderItem& order,
                     const DetailPageSettings& settings)
{
    // Two encodings for two layers: the oid is percent-encoded as UTF-8 for the query, then the
    // finished address passes through AppendText for the attribute.
    std::wstring snapshot = settings.tradeHost + L"/trade/detail/tradeSnap.htm?tradeID=" +
                            UrlEncode(WideToUtf8A(order.oid)) + L"&snapShot=true";
    // Holds just the opening tag, so that it can be used twice, around the picture and around the
    // title; each use needs its own closing tag.
    std::wstring link = L"<a href=\"";
    AppendText(link, snapshot);
    link += L"\" target=\"_blank\">";
    out += L"<td class=\"goods\">";
    out += link;
    out += L"<img width=\"50\" src=\"";
    AppendText(out, order.pic_path);
    out += L"\"></a>";
    out += link;
    AppendText(out, order.title);
    out += L"</a>";
    if (!order.sku_properties_name.empty()) {
        out += L"<p>";
        AppendText(out, order.sku_properties_name);
        out += L"</p>";
    }
    if (!order.outer_iid.empty()) {
        out += L"<p>商家编码：";
        AppendText(out, order.outer_iid);
        out += L"</p>";
    }
    out += L"</td>";
}

// The field name selects which set of codes GetTradeCodeText looks in, so it must belong to the
// code passed.
void AppendBoldCodeCell(std::wstring& out, const wchar_t* field, const std::wstring& code)
{
    out += L"<td><b>";
    AppendText(out, GetTradeCodeText(field, code.c_str()));
    out += L"</b></td>";
}

void AppendOrderCells(std::wstring& out, const CTBOrderItem& order,
                      const DetailPageSettings& settings)
{
    AppendGoodsCell(out, order, settings);
    AppendTextCell(out, order.price);
    out += L"<td>" + std::to_wstring(order.num) + L"</td>";
    AppendTextCell(out, order.discount_fee);
    // Both branches write a cell; leaving it out without an active refund would move the status
    // into the after-sales column.
    if (IsRefundActive(order.refund_status))
        AppendBoldCodeCell(out, L"refund_status", order.refund_status);
    else
        out += L"<td>无</td>";
    AppendBoldCodeCell(out, L"status", order.status);
}

// The payment and rating cells of the first row, spanning all rows.
void AppendTradeCells(std::wstring& out, const TradeRecord& trade, size_t rows)
{
    // The rows argument must equal the number of rows that follow: with three sub-orders the two
    // cells get rowspan 3, and rows two and three write six cells only. RatingText goes in
    // unescaped because it returns one of four fixed texts.
    const std::wstring span = L"<td rowspan=\"" + std::to_wstring(rows) + L"\">";
    out += span + L"<b>";
    AppendText(out, trade.payment);
    out += L"</b><br>(含快递";
    AppendText(out, trade.post_fee);
    out += L")</td>" + span + RatingText(trade.seller_rate, trade.buyer_rate) + L"</td>";
}

void AppendTradeGoods(std::wstring& out, const TradeWithOrders& trade,
                      const DetailPageSettings& settings)
{
    AppendHeadTable(out, kTradeColumns);
    out += L"<div class=\"block\">";
    AppendTradeLine(out, trade.trade, 7, settings);
    OpenRowTable(out, kTradeColumns);
    bool first = true;
    for (const auto& order : trade.orders) {
        out += L"<tr>";
        AppendOrderCells(out, *order, settings);
        // The payment belongs to the trade, not to a sub-order, so it is written once. A trade
        // without sub-orders gets no row, and thus neither payment nor rating.
        if (first)
            AppendTradeCells(out, trade.trade, trade.orders.size());
        first = false;
        out += L"</tr>";
    }
    out += L"</table></div>";
}

} // namespace

namespace {

// Seconds from now to the expiry; 0 for an expiry too short to be a date-time
// text, which the time reader would take for the current time.
long long SecondsLeft(const StoredVirtualNumber& number, const std::wstring& now)
{
    if (number.expireTime.size() < kShortestDateTimeText)
        return 0;
    // The expiry comes first, so that a later expiry gives a positive number; swapped, expired
    // numbers would count as valid.
    return CompareDateTime(number.expireTime.c_str(), now.c_str());
}

} // namespace

bool IsVirtualNumberValid(const StoredVirtualNumber& number, const std::wstring& now)
{
    // Strictly greater: a number that expires exactly now is no longer valid.
    return SecondsLeft(number, now) > 0;
}

bool IsVirtualNumberExtendable(const StoredVirtualNumber& number, const std::wstring& now)
{
    const long long left = SecondsLeft(number, now);
    // The window's end is included: 259200 seconds left (three days) can be extended, 259201
    // cannot yet. Only the first character of the scene counts, so "1" and "12" both pass and an
    // empty scene does not.
    return left > 0 && left <= kVirtualNumberExtendWindow && number.scene.starts_with(L'1');
}

std::wstring RatingText(int sellerRate, int buyerRate)
{
    // Tested first, because the single-sided tests below would also match when both have rated.
    // Any value other than 0 counts as rated.
    if (sellerRate != 0 && buyerRate != 0)
        return L"已互评";
    if (sellerRate != 0)
        return L"卖家已评";
    if (buyerRate != 0)
        return L"买家已评";
    return L"未评";
}

std::wstring BuildTradeViewTradePage(const TradeWithOrders& trade,
                                     const std::optional<StoredVirtualNumber>& number,
                                     const DetailPageSettings& settings, const std::wstring& now)
{
    // Guards each dereference of the optional below: without a valid number the block gets a null
    // pointer, and the extension test is not evaluated.
    const bool shown = number && IsVirtualNumberValid(*number, now);
    std::wstring out;
    OpenDetailPage(out);
    AppendNotes(out, trade.trade);
    AppendBuyerBlock(out, trade.trade, BuyerBlock::WithChat, shown ? &*number : nullptr,
                     shown && IsVirtualNumberExtendable(*number, now), settings);
    out += L"<b>商品信息</b>";
    AppendTradeGoods(out, trade, settings);
    CloseDetailPage(out);
    return out;
}

std::wstring BuildOrderViewTradePage(const TradeWithOrders& trade,
                                     const DetailPageSettings& settings)
{
    std::wstring out;
    OpenDetailPage(out);
    AppendNotes(out, trade.trade);
    AppendBuyerBlock(out, trade.trade, BuyerBlock::WithoutChat, nullptr, false, settings);
    AppendTradeGoods(out, trade, settings);
    CloseDetailPage(out);
    return out;
}

std::wstring BuildOrderViewOrderPage(const TradeWithOrders& trade, const std::wstring& oid,
                                     const DetailPageSettings& settings)
{
    std::wstring out;
    OpenDetailPage(out);
    AppendNotes(out, trade.trade);
    AppendBuyerBlock(out, trade.trade, BuyerBlock::WithoutChat, nullptr, false, settings);
    AppendHeadTable(out, kOrderColumns);
    out += L"<div class=\"block\">";
    AppendTradeLine(out, trade.trade, 5, settings);
    OpenRowTable(out, kOrderColumns);
    // Runs through all sub-orders without stopping at a match. When none has the oid, the page
    // still comes out complete, with the heading and the trade line over an empty table.
    for (const auto& order : trade.orders) {
        if (order->oid != oid)
            continue;
        out += L"<tr>";
        // No AppendTradeCells follows here: the six cells already fill the six columns.
        AppendOrderCells(out, *order, settings);
        out += L"</tr>";
    }
    out += L"</table></div>";
    CloseDetailPage(out);
    return out;
}
