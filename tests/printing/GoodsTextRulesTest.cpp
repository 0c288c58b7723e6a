/*
 * Checks how ComposeGoodsText turns the comma-joined lists of a package into printed text, and the
 * two helpers for splitting lists and numbering items. Key bits select the parts, the order list
 * arranges them and the separator follows each part. Each sub-order gets a pair of ASCII brackets,
 * and package-wide parts follow in full-width ones. Most inputs are rows of a table, so a new rule
 * can be added as one more row.
 */
#include "printing/GoodsTextRules.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using namespace PrintItem;

// Entry k of each list belongs to sub-order k, and oidcount says how many entries to read.
GoodsTextSource TwoItems()
{
    GoodsTextSource source;
    source.oidcount = 2;
    source.num_iids = L"N1,N2";
    source.titles = L"衬衫,裤子";
    source.nums = L"1,3";
    source.sku_property_names = L"红色,XL";
    source.outer_iids = L"A1,B2";
    return source;
}

} // namespace

TEST(GoodsTextRules, ItemsFollowTheKeysAndTheOrder)
{
    // N1 has an empty short title, which must fall back to the full title 衬衫, while N2 prints its
    // short title 短裤.
    const std::map<std::wstring, std::wstring> shortTitles = {{L"N2", L"短裤"}, {L"N1", L""}};
    const ShortTitleLookup lookup = [&](const std::wstring& numIid) {
        auto found = shortTitles.find(numIid);
        return found == shortTitles.end() ? std::wstring() : found->second;
    };
    // An empty order means the built-in one, whereas an order of unknown ids prints nothing. With
    // {128, 32, 16} the first item reads quantity, outer id, marker: (1,A1,①,). An id must match
    // as a whole: 48 is 16 and 32 together and still produces nothing, although bit 32 is among
    // the keys.
    const struct {
        const char* note;
        int keys;
        std::wstring separator;
        std::vector<int> order;
        std::wstring expected;
    } cases[] = {
        {"the documented example",
         GoodsMarker | GoodsOuterIid | GoodsNum,
         L",",
         {},
         L"(①,A1,1,)(②,B2,3,)"},
        {"no keys: empty pairs", 0, L",", {}, L"()()"},
        {"empty separator joins directly", GoodsMarker | GoodsOuterIid, L"", {}, L"(①A1)(②B2)"},
        {"fixed order whatever the bit order",
         GoodsShortTitle | GoodsSku | GoodsMarker,
         L"|",
         {},
         L"(①|红色|衬衫|)(②|XL|短裤|)"},
        {"the user's order",
         GoodsMarker | GoodsOuterIid | GoodsNum,
         L",",
         {128, 32, 16},
         L"(1,A1,①,)(3,B2,②,)"},
        {"ids without a key bit are skipped", GoodsOuterIid, L",", {16, 32, 64}, L"(A1,)(B2,)"},
        {"unknown ids produce nothing",
         GoodsOuterIid | 0x100 | 0x400,
         L",",
         {0x100, 48, 0x400, 32},
         L"(A1,)(B2,)"},
        {"an order of unknown ids only", GoodsOuterIid, L",", {4096}, L"()()"},
        {"multi-character separator",
         GoodsNum | GoodsOuterIid,
         L"、 ",
         {},
         L"(A1、 1、 )(B2、 3、 )"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(ComposeGoodsText(TwoItems(), {row.keys, row.separator, row.order}, lookup),
                  row.expected);
    }
}

// No goods key is set, so the one sub-order prints as (). The separator is not used inside the
// full-width brackets.
TEST(GoodsTextRules, PackagePartsInTheirOrderAndEmptyOnesWhereRequired)
{
    GoodsTextSource source;
    source.oidcount = 1;
    source.buyer_messages = L"快点";
    source.seller_memos = L"";
    source.seller_nick = L"店'铺";
    source.custom2 = L"C2";
    const int all = BuyerMessage | SellerMemo | SellerFlag | SellerNick | CustomContent1 |
                    CustomContent2 | CustomContent3;
    EXPECT_EQ(ComposeGoodsText(source, {all, L",", {}}, nullptr),
              L"()（快点）（店'铺）（）（）（C2）（）")
        << "an empty memo is left out; nick, flags and custom contents are not";
    // An empty buyer message disappears, so the single （） left comes from the empty flag.
    source.buyer_messages = L"";
    EXPECT_EQ(ComposeGoodsText(source, {BuyerMessage | SellerFlag, L",", {}}, nullptr), L"()（）");
}

// The sub-order count decides whether a comma separates entries. With a count of 1, "A,1" is one
// outer id; with 3, "A,B" gives two entries and an empty third.
TEST(GoodsTextRules, ListsAreSplitByTheSubOrderCount)
{
    GoodsTextSource source;
    source.oidcount = 1;
    source.outer_iids = L"A,1";
    source.nums = L"2";
    EXPECT_EQ(ComposeGoodsText(source, {GoodsOuterIid | GoodsNum, L"/", {}}, nullptr), L"(A,1/2/)")
        << "one sub-order: texts are taken whole";

    source.oidcount = 3;
    source.outer_iids = L"A,B";
    source.nums = L"";
    EXPECT_EQ(ComposeGoodsText(source, {GoodsOuterIid | GoodsNum, L"/", {}}, nullptr),
              L"(A//)(B//)(//)")
        << "missing entries read as empty";

    // Entries beyond the count are dropped, and a count of 0 gives an empty vector rather than one
    // empty string.
    EXPECT_EQ(SplitGoodsList(L"a,b,c", 2), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(SplitGoodsList(L"", 0), (std::vector<std::wstring>{}));
    EXPECT_EQ(SplitGoodsList(L",", 2), (std::vector<std::wstring>{L"", L""}));
}

// Numbering restarts after 20, so 21 prints ① and 39 prints ⑲. The second round ends differently
// from the first: 20 gives ⑳ but 40 gives ⓪.
TEST(GoodsTextRules, MarkersWrapAfterTwenty)
{
    const struct {
        int n;
        const wchar_t* marker;
    } cases[] = {{1, L"①"},  {2, L"②"},  {20, L"⑳"}, {19, L"⑲"},
                 {21, L"①"}, {39, L"⑲"}, {40, L"⓪"}, {41, L"①"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.n);
        EXPECT_EQ(GoodsItemMarker(row.n), row.marker);
    }

    GoodsTextSource forty;
    forty.oidcount = 40;
    const std::wstring text = ComposeGoodsText(forty, {GoodsMarker, L"", {}}, nullptr);
    EXPECT_EQ(text.substr(0, 9), L"(①)(②)(③)");
    // With an empty separator each item takes three characters, so item 21 starts at 20 * 3 = 60.
    EXPECT_EQ(text.substr(60, 3), L"(①)") << "the 21st item";
    EXPECT_EQ(text.substr(text.size() - 3), L"(⓪)") << "the 40th item";
}
