/*
 * Feeds markup text through parsing and checks the resulting tree, its plain text and the text of
 * its inlines. Most tests start from a string literal or a shared sample, parse it to a document,
 * and either read Root() directly or flatten it with GetMarkupPlainText. Refused input is expected
 * as a null document, so the tests that look into a tree assert it non-null first. The last test
 * drives the whole chain on damaged samples: parse, plain text, measure, arrange and hit test.
 */
#include "common/MarkupParser.h"

#include "common/MarkupEscape.h"
#include "common/MarkupLayout.h"
#include "common/MarkupPlainText.h"
#include "tests/common/MarkupSamples.h"
#include "tests/common/MarkupTestMeasurer.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using namespace markup_samples;

// The text is returned by value, so it outlives the document, which is released on return.
std::wstring PlainText(const std::wstring& markup)
{
    MarkupDocumentPtr document = ParseMarkup(markup);
    return GetMarkupPlainText(document.get());
}

// Depth-first search in document order that tests e itself before its children, so of several
// matches the earliest in the markup wins. The result points into the tree and is valid only while
// the document lives.
const MarkupElement* FindFirst(const MarkupElement& e, MarkupKind kind)
{
    if (e.kind == kind)
        return &e;
    for (const auto& child : e.children)
        if (const MarkupElement* found = FindFirst(*child, kind))
            return found;
    return nullptr;
}

TEST(MarkupParserTest, ProducerSamplesParseToTheirPlainText)
{
    // In the expected text each non-empty block is followed by two spaces, the last one included:
    // blocks a and b give "a  b  ". A line break inside a block gives a newline instead.
    struct Case {
        const char* note;
        const wchar_t* markup;
        const wchar_t* plain;
    } cases[] = {
        {"log line", kLogLine, L"开始下载订单  "},
        {"error line: entities decoded", kErrorLine, L"店铺 a&b 授权失败 <session>  "},
        {"custom query panel: spaces between blocks ignored", kCustomQueryPanel,
         L"管理自定义查询  通过添加自定义查询添加快捷查询  待发货  "},
        {"order line: line breaks inside a block", kOrderItem,
         L"T恤  颜色:红  Sku编号:S1  数量：2  单价: 9.90  实付金额: 19.80  "
         L"退款成功\n退款id:88\n订单详情  "},
        {"receiver heading: Text attribute and escaped name", kReceiverHeading,
         L"收件人:  王<小>&'二\"  13800000000  浙江省杭州市西湖区  "},
        {"result report: runs", kResultReport,
         L"获取电子面单出错报告：无  获取面单成功包裹信息  包裹数量：3  "},
        {"buyer card", kBuyerCard, L"买家昵称  姓名  tb_buyer  张三  针对虚拟号订单  "},
        {"picture only: no text block", kGoodsPreview, L""},
        {"two blocks", L"<StackPanel><TextBlock>a</TextBlock><TextBlock>b</TextBlock></StackPanel>",
         L"a  b  "},
        {"empty block adds nothing",
         L"<StackPanel><TextBlock/><TextBlock>b</TextBlock></StackPanel>", L"b  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // The picture-only case expects an empty text, so comparing text alone would not prove
        // that its markup was accepted.
        ASSERT_NE(ParseMarkup(c.markup), nullptr);
        EXPECT_EQ(PlainText(c.markup), c.plain);
    }
}

TEST(MarkupParserTest, MalformedOrForbiddenMarkupGivesNoTree)
{
    const char* cases[] = {
        "",                                                 // nothing
        "plain words",                                      // no element
        "<Border>",                                         // unclosed
        "<Border></StackPanel>",                            // mismatched
        "<TextBlock>a</TextBlock><TextBlock>b</TextBlock>", // two roots
        "<Unknown><TextBlock>a</TextBlock></Unknown>",      // unknown root
        "<Run>inline root</Run>",                           // an inline cannot be the root
        "<TextBlock>&nbsp;</TextBlock>",                    // entity the markup lacks
        "<TextBlock a='1' a='2'/>",                         // duplicate attribute
        "<!DOCTYPE t [<!ENTITY x 'xxxxxxxx'>]><TextBlock>&x;</TextBlock>", // entity definitions
        "<TextBlock>\xff\xfe</TextBlock>",                                 // not UTF-8
    };
    for (const char* markup : cases) {
        SCOPED_TRACE(markup);
        EXPECT_EQ(ParseMarkupUtf8(markup), nullptr);
    }
    // The length is given because construction from a plain literal would stop at the NUL. It is
    // 11 for the opening tag, 3 for the content and 12 for the closing tag, 26 in all.
    std::string withNul("<TextBlock>a\0b</TextBlock>", 26);
    EXPECT_EQ(ParseMarkupUtf8(withNul), nullptr);
}

TEST(MarkupParserTest, NestingDeeperThanTheLimitIsRefused)
{
    // Builds depth borders around one text block, so the tree is depth + 1 elements deep.
    auto nested = [](int depth) {
        std::wstring text;
        for (int i = 0; i < depth; ++i)
            text += L"<Border>";
        text += L"<TextBlock>x</TextBlock>";
        for (int i = 0; i < depth; ++i)
            text += L"</Border>";
        return text;
    };
    // With the text block counted, this is one level below the limit, and the next line is two
    // levels above it. The 100000 case checks that extreme nesting is refused too, rather than
    // exhausting the stack.
    EXPECT_NE(ParseMarkup(nested(kMarkupMaxDepth - 2)), nullptr);
    EXPECT_EQ(ParseMarkup(nested(kMarkupMaxDepth + 1)), nullptr);
    EXPECT_EQ(ParseMarkup(nested(100000)), nullptr);
}

TEST(MarkupParserTest, UnknownElementsAreSkippedWithTheirContentAndUnknownAttributesIgnored)
{
    // Unknown elements vanish together with their content: the text block inside Rectangle and the
    // b inside Blink are both missing from the result. An inline directly in a panel is dropped as
    // well, whereas an unreadable Margin only leaves that property unset.
    auto doc = ParseMarkup(L"<StackPanel Colour='x' Margin='junk'><Rectangle><TextBlock>hidden"
                           L"</TextBlock></Rectangle><TextBlock Foo='1'>a<Blink>b</Blink>c"
                           L"</TextBlock><Run>stray inline</Run></StackPanel>");
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->Root().props.margin.has_value());
    EXPECT_EQ(GetMarkupPlainText(doc.get()), L"ac  ");
}

TEST(MarkupParserTest, TextContentCollapsesSpacesAndTrimsBlockEdges)
{
    EXPECT_EQ(PlainText(L"<TextBlock>\n   单价:   9.90 \t\r\n</TextBlock>"), L"单价: 9.90  ");
    // Spaces collapse across inline boundaries too: the space ending the bold part and the one
    // starting the run leave a single space between a and b.
    EXPECT_EQ(PlainText(L"<TextBlock> <Bold> a </Bold><Run> b </Run> </TextBlock>"), L"a b  ");
    // Bare text in a panel becomes a block of its own.
    EXPECT_EQ(PlainText(L"<Border>  loose text </Border>"), L"loose text  ");
}

TEST(MarkupParserTest, PropertiesAndGridDefinitionsAreRead)
{
    auto doc = ParseMarkup(kCustomQueryPanel);
    ASSERT_NE(doc, nullptr);
    const MarkupProperties& border = doc->Root().props;
    // These properties are optional, so their presence is asserted before they are dereferenced
    // below.
    ASSERT_TRUE(border.padding && border.borderThickness && border.borderBrush &&
                border.background);
    EXPECT_EQ(border.padding->left, 4);
    EXPECT_EQ(*border.borderBrush, (MarkupColor{0x76, 0x76, 0x76, 255}));
    EXPECT_EQ(*border.background, (MarkupColor{0xe4, 0xec, 0xf7, 255}));
    // The font family is written on the panel as TextBlock.FontFamily and is expected in the
    // panel's own properties.
    const MarkupElement& panel = *doc->Root().children.at(0);
    EXPECT_EQ(panel.props.fontFamily.value_or(L""), L"Tahoma");
    const MarkupElement* link = FindFirst(doc->Root(), MarkupKind::Hyperlink);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->props.tag, L"add");
    EXPECT_EQ(link->props.toolTip, L"添加自定义查询");

    auto card = ParseMarkup(kBuyerCard);
    ASSERT_NE(card, nullptr);
    // Definitions are counted in columns and rows, apart from the children, so the last child
    // below is the last cell.
    EXPECT_EQ(card->Root().columns.size(), 2u);
    EXPECT_EQ(card->Root().rows.size(), 3u);
    const MarkupElement& spanning = *card->Root().children.back();
    EXPECT_EQ(spanning.props.gridColumnSpan, 2);
    EXPECT_EQ(spanning.props.gridRow, 2);

    auto order = ParseMarkup(kOrderItem);
    ASSERT_NE(order, nullptr);
    const MarkupElement& grid = *order->Root().children.at(0);
    ASSERT_EQ(grid.columns.size(), 4u);
    EXPECT_EQ(grid.columns[0].unit, MarkupGridLength::Unit::Auto);
    const MarkupElement* image = FindFirst(grid, MarkupKind::Image);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->props.source, L"file:///pics/1_sum.jpg");
    EXPECT_EQ(image->props.width.value_or(0), 80);
}

TEST(MarkupParserTest, InlineTextOfAHyperlinkNamesWhatWasClicked)
{
    auto card = ParseMarkup(kBuyerCard);
    ASSERT_NE(card, nullptr);
    const MarkupElement* nick = FindFirst(card->Root(), MarkupKind::Hyperlink);
    ASSERT_NE(nick, nullptr);
    EXPECT_EQ(GetMarkupInlineText(*nick), L"tb_buyer");
    auto order = ParseMarkup(kOrderItem);
    ASSERT_NE(order, nullptr);
    const MarkupElement* state =
        FindFirst(*order->Root().children.at(0)->children.at(3), MarkupKind::TextBlock);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(GetMarkupInlineText(*state), L"退款成功\n退款id:88\n订单详情");
}

TEST(MarkupParserTest, BorderKeepsOnlyItsFirstChild)
{
    // The second child is dropped silently; the markup is not refused because of it.
    EXPECT_EQ(PlainText(L"<Border><TextBlock>a</TextBlock><TextBlock>b</TextBlock></Border>"),
              L"a  ");
}

TEST(MarkupParserTest, EscapedOutsideTextRoundTripsThroughTheMarkup)
{
    // Each name goes both into an attribute in single quotes and into block content, so the
    // apostrophe has to be escaped as well. A name that already reads "&amp;" must come back as
    // those five characters. New names need single inner spaces and none at the ends, since block
    // text is collapsed and trimmed.
    const std::wstring names[] = {L"<Border>", L"a&b", L"it's \"quoted\"", L"&amp;",
                                  L"</TextBlock><Image Source='x'/>"};
    for (const std::wstring& name : names) {
        SCOPED_TRACE(name);
        std::wstring markup = L"<Border><TextBlock Tag='" + EscapeMarkupText(name) + L"'>" +
                              EscapeMarkupText(name) + L"</TextBlock></Border>";
        auto doc = ParseMarkup(markup);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(GetMarkupPlainText(doc.get()), name + L"  ");
    }
    // The pair \r\n yields one LineBreak, not two.
    EXPECT_EQ(MarkupInlinesFromPlainText(L"a<b\r\nc"), L"a&lt;b<LineBreak/>c");
}

TEST(MarkupParserTest, LongTextParsesWhole)
{
    // The whole text is compared, so a loss or cut anywhere in the 100000 characters shows.
    std::wstring text(100000, L'中');
    auto doc = ParseMarkup(L"<TextBlock TextWrapping='Wrap'>" + text + L"</TextBlock>");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(GetMarkupPlainText(doc.get()), text + L"  ");
}

// Mangled producer texts: whatever parses must also measure, arrange and
// give its plain text without failing.
TEST(MarkupParserTest, MangledMarkupNeverCrashes)
{
    const wchar_t* samples[] = {kLogLine,         kErrorLine,    kCustomQueryPanel, kOrderItem,
                                kReceiverHeading, kResultReport, kBuyerCard,        kGoodsPreview};
    const std::wstring alphabet = L"<>/='\"&; #*0123456789abAZ中\n";
    // With a constant seed mt19937 yields the same sequence on each run, so a failing round can be
    // repeated. Adding or removing a random() call changes all later rounds.
    std::mt19937 random(20261221);
    // Each of these three is built on the one before and destroyed in reverse order. They are
    // shared by all rounds, so cached metrics carry over from one text to the next.
    FixedMarkupMeasurer measurer;
    MarkupMetricsCache metrics(measurer);
    MarkupLayout layout(metrics, MarkupStyle{});
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        std::wstring text = samples[round % std::size(samples)];
        int edits = 1 + static_cast<int>(random() % 6);
        // An erase can empty the text, and random() % text.size() would then divide by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0:
                // The count may run past the end; erase stops at the end of the string.
                text.erase(at, 1 + random() % 8);
                break;
            case 1:
                text.insert(at, 1, alphabet[random() % alphabet.size()]);
                break;
            default:
                text[at] = alphabet[random() % alphabet.size()];
            }
        }
        auto doc = ParseMarkup(text);
        // Called before the null check on purpose: plain text must also cope with a refused
        // document.
        GetMarkupPlainText(doc.get());
        if (!doc)
            continue;
        ++parsed;
        layout.Measure(*doc, {static_cast<double>(random() % 600), kMarkupInfinity});
        // The width is drawn anew, so arranging is also tried with a width other than the measured
        // one.
        MarkupScene scene = layout.Arrange(*doc, {0, 0, static_cast<double>(random() % 600), 300});
        scene.HitTest(10, 10);
    }
    // Without this bound the test would pass even if every mangled text were refused and layout
    // never ran.
    EXPECT_GT(parsed, 100); // the pass exercised layout, not only the parser
}

} // namespace
