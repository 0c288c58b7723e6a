/*
 * Checks the buyer card as markup text and, after ParseMarkup, as an element tree. Five texts
 * become rows of label and value, a virtual mobile adds two rows of advice, and the nick is a link
 * whose click yields the nick again. The last test covers the chat address built from that nick.
 */
#include "trades/BuyerCard.h"

#include "common/MarkupParser.h"
#include "tests/trades/DetailSamples.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using daxtest::CountOf;
using daxtest::Has;

// The order is fixed, as each position is a grid row: nick in row 0, then name, address, mobile
// and phone in row 4.
std::vector<std::wstring> Card(const std::wstring& mobile)
{
    return {L"买家甲", L"张三", L"浙江省杭州市文三路1号", mobile, L"0571-1"};
}

// Depth first, starting with the element itself; null when there is none. The result points into
// the tree, so the document must outlive it.
const MarkupElement* FindKind(const MarkupElement& element, MarkupKind kind)
{
    if (element.kind == kind)
        return &element;
    for (const auto& child : element.children)
        if (const MarkupElement* found = FindKind(*child, kind))
            return found;
    return nullptr;
}

TEST(BuyerCard, VirtualMobilesGetTwoMoreRows)
{
    struct Case {
        const char* note;
        std::wstring mobile;
        bool isVirtual;
    };
    // A mobile is virtual when the marker stands anywhere but at the start and the whole text is
    // longer than 11 characters. The marker has five: "171000" plus marker makes 11 and fails,
    // "1710000" plus marker makes 12 and passes.
    const Case cases[] = {
        {"a plain mobile", L"13800001111", false},
        {"the marker after the number", L"17100002222[虚拟号]", true},
        {"the marker after the first character", L"1[虚拟号]0002222", true},
        {"the marker first", L"[虚拟号]17100002222", false},
        {"exactly 11 characters with the marker", L"171000[虚拟号]", false},
        {"12 characters with the marker", L"1710000[虚拟号]", true},
        {"long without the marker", L"171-0000-2222", false},
        {"empty", L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(IsVirtualNumberMobile(c.mobile), c.isVirtual);
        const std::wstring markup = BuildBuyerCardMarkup(Card(c.mobile));
        EXPECT_EQ(CountOf(markup, L"<RowDefinition/>"), c.isVirtual ? 7u : 5u);
        EXPECT_EQ(Has(markup, L"针对虚拟号订单，平台将会用虚拟号替换真实手机号"), c.isVirtual);
        EXPECT_EQ(Has(markup, L"FontSize='16' FontWeight='Bold' Foreground='Red'>先拨打虚拟号11位"
                              L"主机号，并根据提示音输入4位分机号"),
                  c.isVirtual);
        EXPECT_NE(ParseMarkup(markup), nullptr);
    }
}

TEST(BuyerCard, LabelsLeftValuesRightTheNickAsLink)
{
    const std::wstring markup = BuildBuyerCardMarkup(Card(L"13800001111"));
    EXPECT_TRUE(Has(markup, L"<Border Grid.Column='0' Grid.Row='2'><TextBlock>地址</TextBlock>"));
    EXPECT_TRUE(Has(markup, L"<Border Margin='5, 0, 5, 0' Grid.Column='1' Grid.Row='0'><TextBlock "
                            L"TextAlignment='Right'><Hyperlink>买家甲</Hyperlink></TextBlock>"));
    EXPECT_TRUE(Has(markup, L"Grid.Row='4'><TextBlock TextAlignment='Right'>0571-1</TextBlock>"));
    const auto document = ParseMarkup(markup);
    ASSERT_NE(document, nullptr);
    const MarkupElement* link = FindKind(document->Root(), MarkupKind::Hyperlink);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(BuyerNickOfCardClick(*link), L"买家甲");
    EXPECT_EQ(BuyerNickOfCardClick(document->Root()), std::nullopt) << "not a hyperlink";
}

TEST(BuyerCard, DecryptedTextsAreEscapedAndMissingOnesEmpty)
{
    // Just three of the five texts are given; the card still has its five rows.
    const std::wstring markup =
        BuildBuyerCardMarkup({L"<Hyperlink>x</Hyperlink>", L"张'三\"", L"a&b <c>"});
    // The one match is the card's own link, since the tags inside the nick were escaped.
    EXPECT_EQ(CountOf(markup, L"<Hyperlink>"), 1u);
    EXPECT_TRUE(Has(markup, L"张&apos;三&quot;"));
    EXPECT_TRUE(Has(markup, L"a&amp;b &lt;c&gt;"));
    EXPECT_EQ(CountOf(markup, L"<RowDefinition/>"), 5u);
    const auto document = ParseMarkup(markup);
    ASSERT_NE(document, nullptr);
    const MarkupElement* link = FindKind(document->Root(), MarkupKind::Hyperlink);
    ASSERT_NE(link, nullptr);
    // Parsing undoes the escaping, so the click returns the nick as it was passed in.
    EXPECT_EQ(BuyerNickOfCardClick(*link), L"<Hyperlink>x</Hyperlink>");
}

TEST(BuyerCard, ChatContactAddressCarriesTheNickInUtf8)
{
    const DetailPageSettings settings{L"", L"", L"", L"https://chat.test"};
    // The nick is percent-encoded byte by byte. Left as they are, its & and = would split the uid
    // parameter; the space becomes %20, not a plus sign.
    EXPECT_EQ(BuildChatContactUrl(settings, L"买家 a&b=c"),
              "https://chat.test/getcid.aw?v=3&groupid=0&s=1&charset=utf-8&uid="
              "%E4%B9%B0%E5%AE%B6%20a%26b%3Dc&site=cntaobao");
    // A character beyond the 16-bit range must come out as one four-byte UTF-8 sequence.
    EXPECT_EQ(BuildChatContactUrl(settings, L"😀"),
              "https://chat.test/getcid.aw?v=3&groupid=0&s=1&charset=utf-8&uid=%F0%9F%98%80"
              "&site=cntaobao");
}

} // namespace
