#pragma once

// The goods text printed in a waybill's custom area, built from a package's
// per-sub-order goods lists by a template's print-item bits, separator and
// the user's print-item order. The package builder and the waybill print
// both build it here, so the two always agree. Pure functions; any thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Bits of a template's print_trade_keys; the goods-item bits double as the
/// print ids of print_custom_content_order.
namespace PrintItem {
constexpr int BuyerMessage = 0x1;
constexpr int SellerMemo = 0x4;
constexpr int SellerFlag = 0x8;
constexpr int GoodsMarker = 0x10;
constexpr int GoodsOuterIid = 0x20;
constexpr int GoodsSku = 0x40;
constexpr int GoodsNum = 0x80;
constexpr int GoodsShortTitle = 0x200;
constexpr int CustomContent1 = 0x800;
constexpr int CustomContent2 = 0x1000;
constexpr int CustomContent3 = 0x2000;
constexpr int SellerNick = 0x80000;
} // namespace PrintItem

/// A package's texts the goods text reads. The goods lists hold one entry per
/// sub-order separated by ",".
struct GoodsTextSource {
    int oidcount = 0; ///< the number of goods items
    std::wstring_view num_iids;
    std::wstring_view titles;
    std::wstring_view nums;
    std::wstring_view sku_property_names;
    std::wstring_view outer_iids;
    std::wstring_view buyer_messages;
    std::wstring_view seller_memos;
    std::wstring_view seller_flags;
    std::wstring_view seller_nick;
    std::wstring_view custom1;
    std::wstring_view custom2;
    std::wstring_view custom3;
};

/// A template's goods-text settings and the user's print-item order.
struct GoodsTextSettings {
    int print_trade_keys = 0;
    std::wstring print_splitchar;
    std::vector<int> printOrder; ///< print ids in order; empty: the fixed order
};

/// The short title of an item by its num_iid; empty when it has none.
using ShortTitleLookup = std::function<std::wstring(const std::wstring& numIid)>;

/// Each goods item as "(" + its enabled parts, each followed by the separator
/// + ")", then the enabled package parts each in "（" "）": buyer message and
/// seller memo when not empty; seller nick, flags and custom contents 1-3
/// even when empty. With an empty print order the goods parts come in the
/// order marker, outer id, sales property, quantity, short title; otherwise
/// in the order's sequence, ids sharing no bit with the keys or naming no
/// goods part skipped. The short title falls back to the item's title.
std::wstring ComposeGoodsText(const GoodsTextSource& source, const GoodsTextSettings& settings,
                              const ShortTitleLookup& shortTitle);

/// The marker of the item numbered n (from 1): "①" to "⑳" for 1 to 20; above
/// that the marker of n mod 20, "⓪" where that is 0 (21 "①", 40 "⓪").
std::wstring GoodsItemMarker(int n);

/// The count entries of a goods list: split on ",", or the whole text when
/// count is 1. Entries the text lacks are empty; surplus ones are dropped.
std::vector<std::wstring> SplitGoodsList(std::wstring_view text, int count);
