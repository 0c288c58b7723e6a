/*
 * Builds the goods text by cutting the five goods lists into columns of equal length, fixing the
 * sequence of enabled parts once, then writing one bracketed group per item and the package parts
 * after the last group. The splitter returns exactly the requested number of entries, which is
 * what lets the composer index each column without a check. Nothing is kept between calls.
 */
#include "printing/GoodsTextRules.h"

#include <array>

namespace {

constexpr std::array kFixedGoodsOrder = {PrintItem::GoodsMarker, PrintItem::GoodsOuterIid,
                                         PrintItem::GoodsSku, PrintItem::GoodsNum,
                                         PrintItem::GoodsShortTitle};

struct GoodsLists {
    std::vector<std::wstring> numIids, titles, nums, skus, outerIids;
};

void AppendBracketed(std::wstring& text, std::wstring_view part)
{
    text += L"（";
    text += part;
    text += L"）";
}

} // namespace

std::wstring GoodsItemMarker(int n)
{
    // Zero and negative numbers also go through the remainder, which is then zero or negative and
    // gives "⓪".
    const int index = n >= 1 && n <= 20 ? n : n % 20;
    if (index <= 0)
        return L"⓪";
    // "①" to "⑳" are consecutive code points, so 5 gives "①" + 4, "⑤"; "⓪" lies outside that run
    // and needs its own branch.
    return std::wstring(1, static_cast<wchar_t>(L'①' + index - 1));
}

std::vector<std::wstring> SplitGoodsList(std::wstring_view text, int count)
{
    std::vector<std::wstring> entries;
    if (count <= 0)
        return entries;
    entries.reserve(count);
    // A single item keeps its commas: "red,XL" stays one entry instead of losing "XL".
    if (count == 1) {
        entries.emplace_back(text);
        return entries;
    }
    size_t start = 0;
    // start may equal the text size, so that a trailing comma still yields its empty entry: "a,"
    // with count 2 gives "a" and "".
    while (static_cast<int>(entries.size()) < count && start <= text.size()) {
        size_t comma = text.find(L',', start);
        if (comma == std::wstring_view::npos)
            comma = text.size();
        entries.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // Pads short lists: "a,b" with count 3 gains a third, empty entry.
    entries.resize(count);
    return entries;
}

std::wstring ComposeGoodsText(const GoodsTextSource& source, const GoodsTextSettings& settings,
                              const ShortTitleLookup& shortTitle)
{
    const int count = source.oidcount > 0 ? source.oidcount : 0;
    const GoodsLists lists{SplitGoodsList(source.num_iids, count),
                           SplitGoodsList(source.titles, count), SplitGoodsList(source.nums, count),
                           SplitGoodsList(source.sku_property_names, count),
                           SplitGoodsList(source.outer_iids, count)};
    const int keys = settings.print_trade_keys;
    std::vector<int> order;
    if (settings.printOrder.empty()) {
        for (int id : kFixedGoodsOrder)
            if (keys & id)
                order.push_back(id);
    } else {
        // An id listed twice in the user's order is printed twice.
        for (int id : settings.printOrder)
            if (keys & id)
                order.push_back(id);
    }

    std::wstring text;
    for (int i = 0; i < count; ++i) {
        // The brackets are written even when no goods part is enabled. With marker and quantity
        // on, separator "/" and nums "2,1", the result is "(①/2/)(②/1/)".
        text += L'(';
        for (int id : order) {
            switch (id) {
            case PrintItem::GoodsMarker:
                text += GoodsItemMarker(i + 1);
                break;
            case PrintItem::GoodsOuterIid:
                text += lists.outerIids[i];
                break;
            case PrintItem::GoodsSku:
                text += lists.skus[i];
                break;
            case PrintItem::GoodsNum:
                text += lists.nums[i];
                break;
            case PrintItem::GoodsShortTitle: {
                std::wstring title = shortTitle ? shortTitle(lists.numIids[i]) : std::wstring();
                text += title.empty() ? lists.titles[i] : title;
                break;
            }
            default:
                // Leaves the switch and moves on to the next id of the order loop, passing over
                // the separator below.
                continue; // not a goods part: no separator either
            }
            text += settings.print_splitchar;
        }
        text += L')';
    }

    if ((keys & PrintItem::BuyerMessage) && !source.buyer_messages.empty())
        AppendBracketed(text, source.buyer_messages);
    if ((keys & PrintItem::SellerMemo) && !source.seller_memos.empty())
        AppendBracketed(text, source.seller_memos);
    if (keys & PrintItem::SellerNick)
        AppendBracketed(text, source.seller_nick);
    if (keys & PrintItem::SellerFlag)
        AppendBracketed(text, source.seller_flags);
    if (keys & PrintItem::CustomContent1)
        AppendBracketed(text, source.custom1);
    if (keys & PrintItem::CustomContent2)
        AppendBracketed(text, source.custom2);
    if (keys & PrintItem::CustomContent3)
        AppendBracketed(text, source.custom3);
    return text;
}
