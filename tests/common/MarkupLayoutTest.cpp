/*
 * Checks the sizes and drawing operations that MarkupLayout computes for parsed markup. Each case
 * parses a text into a document and either measures it against an available size or arranges it in
 * a rectangle, which yields a scene of fills, texts, images and link regions. A measurer with
 * fixed character widths stands in for real fonts, so the expected pixels can be worked out by
 * hand. Character widths reach the layout through a cache that one fixture object keeps for the
 * whole test.
 */
#include "common/MarkupLayout.h"

#include "common/MarkupParser.h"
#include "tests/common/MarkupSamples.h"
#include "tests/common/MarkupTestMeasurer.h"

#include <gtest/gtest.h>

namespace {

using namespace markup_samples;

// Default font 12 px: narrow characters 6 px, wide ones 12 px, lines 16 px.
class MarkupLayoutTest : public testing::Test {
protected:
    MarkupDocumentPtr Parse(const std::wstring& markup)
    {
        MarkupDocumentPtr doc = ParseMarkup(markup);
        EXPECT_NE(doc, nullptr) << "markup does not parse";
        return doc;
    }
    MarkupSize Measure(const std::wstring& markup, double width, double height = kMarkupInfinity)
    {
        MarkupDocumentPtr doc = Parse(markup);
        // Markup that does not parse has already been reported by Parse; the zero size just lets a
        // table of cases run on.
        return doc ? layout.Measure(*doc, {width, height}) : MarkupSize{};
    }
    // Matches the whole text of an operation and returns the first hit. The pointer leads into
    // scene.ops, so the scene must outlive it.
    static const MarkupDrawOp* FindText(const MarkupScene& scene, const std::wstring& text)
    {
        for (const MarkupDrawOp& op : scene.ops)
            if (op.kind == MarkupDrawOp::Kind::Text && op.text == text)
                return &op;
        return nullptr;
    }

    // The order of these three members matters: the cache refers to the measurer and the layout to
    // the cache, and members are initialised in the order they are declared.
    FixedMarkupMeasurer measurer;
    MarkupMetricsCache metrics{measurer};
    MarkupLayout layout{metrics, MarkupStyle{}};
};

TEST_F(MarkupLayoutTest, NarrowerLogListMakesWrappedLinesTaller)
{
    // Six wide characters: 72 px on one line.
    struct Case {
        // At 40 px three 12 px characters fit, which gives 36 px and two lines. At 5 px not even
        // one fits, but a line still takes one character, so the result is the same as at 20 px.
        double width, expectedWidth, expectedHeight;
    } cases[] = {{1000, 72, 16}, {72, 72, 16}, {40, 36, 32}, {20, 12, 96}, {5, 12, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        MarkupSize size = Measure(kLogLine, c.width);
        EXPECT_EQ(size.width, c.expectedWidth);
        EXPECT_EQ(size.height, c.expectedHeight);
    }
}

TEST_F(MarkupLayoutTest, LineBreakingRules)
{
    struct Case {
        const char* note;
        const wchar_t* markup;
        double width;
        double expectedWidth;
        // "aaaa bbbb" is 9 x 6 = 54 px; when it breaks, the space at the line end is not counted,
        // hence 24. The ten-letter word at 25 px splits into 4, 4 and 2 letters. With the comma,
        // "中文" would fill 24 px but push the comma to the next line, so the lines are "中", "文，"
        // and "中文". Bold letters are 7 px, so "abcd" is 12 + 14 = 26 px.
        int expectedLines;
    } cases[] = {
        {"fits on one line", L"<TextBlock TextWrapping='Wrap'>aaaa bbbb</TextBlock>", 1000, 54, 1},
        {"breaks after the space", L"<TextBlock TextWrapping='Wrap'>aaaa bbbb</TextBlock>", 30, 24,
         2},
        {"exact fit keeps the word", L"<TextBlock TextWrapping='Wrap'>aaaa bbbb</TextBlock>", 54,
         54, 1},
        {"no wrapping ignores the width", L"<TextBlock>aaaa bbbb</TextBlock>", 10, 54, 1},
        {"long word split between characters",
         L"<TextBlock TextWrapping='Wrap'>abcdefghij</TextBlock>", 25, 24, 3},
        {"long word overflows",
         L"<TextBlock TextWrapping='WrapWithOverflow'>abcdefghij</TextBlock>", 25, 60, 1},
        {"comma never starts a line", L"<TextBlock TextWrapping='Wrap'>中文，中文</TextBlock>", 24,
         24, 3},
        {"forced line breaks", L"<TextBlock>a<LineBreak/>bb<LineBreak/>c</TextBlock>", 1000, 12, 3},
        {"trailing line break adds a line", L"<TextBlock>a<LineBreak/></TextBlock>", 1000, 6, 2},
        {"empty block is one empty line", L"<TextBlock/>", 1000, 0, 1},
        {"styles join within a word",
         L"<TextBlock TextWrapping='Wrap'>ab<Bold>cd</Bold> ef</TextBlock>", 30, 26, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        MarkupSize size = Measure(c.markup, c.width);
        EXPECT_EQ(size.width, c.expectedWidth);
        EXPECT_EQ(size.height, 16.0 * c.expectedLines);
    }
}

TEST_F(MarkupLayoutTest, MarginsPaddingBordersAndPanels)
{
    struct Case {
        const char* note;
        const wchar_t* markup;
        // For the border, the 12 x 16 text grows by 10 for padding and 2 for the border both ways,
        // then by 1 + 3 across and 2 + 4 down for the margin, giving 28 x 34. The stack takes its
        // widest child, 24, and adds the heights 16 and 20.
        double width, height;
    } cases[] = {
        {"border chrome",
         L"<Border Margin='1,2,3,4' Padding='5' "
         L"BorderThickness='1'><TextBlock>ab</TextBlock></Border>",
         28, 34},
        {"explicit size wins",
         L"<Border Width='50' Height='7'><TextBlock>abcdefghijkl</TextBlock></Border>", 50, 7},
        {"vertical stack",
         L"<StackPanel><TextBlock>ab</TextBlock><TextBlock "
         L"Padding='0,2,0,2'>abcd</TextBlock></StackPanel>",
         24, 36},
        {"receiver heading in one row", kReceiverHeading, 368, 16},
        {"bigger font", L"<TextBlock FontSize='16'>ab</TextBlock>", 16, 20},
        {"bold widens", L"<TextBlock FontWeight='Bold'>ab</TextBlock>", 14, 16},
        {"picture with explicit size but no file", kGoodsPreview, 80, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        MarkupSize size = Measure(c.markup, 1000);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST_F(MarkupLayoutTest, OrderLineGridSizesAutoColumnsAndPlacesLinks)
{
    // The picture's natural size has to be known beforehand, as its 2:1 shape decides the drawn
    // rectangle checked at the end.
    measurer.images[L"file:///pics/1_sum.jpg"] = {160, 80};
    auto doc = Parse(kOrderItem);
    ASSERT_NE(doc, nullptr);
    MarkupSize size = layout.Measure(*doc, {1000, 200});
    EXPECT_EQ(size.width, 88 + 88 + 118 + 82);
    EXPECT_EQ(size.height, 88);

    MarkupScene scene = layout.Arrange(*doc, {0, 0, 1000, 200});
    // Centred vertically: the grid starts at y 56.
    const MarkupDrawOp* title = FindText(scene, L"T恤");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->rect.x, 88 + 4 + 20);
    EXPECT_EQ(title->rect.y, 56 + 4);
    EXPECT_TRUE(title->font.underline);
    EXPECT_EQ(title->color, (MarkupColor{0, 0, 255, 255}));
    const MarkupDrawOp* refund = FindText(scene, L"退款成功");
    ASSERT_NE(refund, nullptr);
    EXPECT_TRUE(refund->font.bold);

    // The title starts at 112, 60 and its line is 16 px high, so this point lies inside it.
    const MarkupElement* link = scene.HitTest(115, 65);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->props.tag, L"item_detail");
    // The state cell's block is centred in its cell: third line at y 108.
    link = scene.HitTest(88 + 88 + 118 + 24 + 2, 110);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->props.tag, L"trade_item_detail");
    EXPECT_EQ(scene.HitTest(0, 0), nullptr);
    EXPECT_EQ(scene.HitTest(150, 110), nullptr); // plain text, not a link

    // A 2:1 picture drawn uniformly into its 80 x 80 box.
    const MarkupDrawOp* image = nullptr;
    for (const MarkupDrawOp& op : scene.ops)
        if (op.kind == MarkupDrawOp::Kind::Image)
            image = &op;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->text, L"file:///pics/1_sum.jpg");
    EXPECT_EQ(image->rect.x, 4);
    // Scaled to 80 px wide the picture is 40 px high, and the 40 px left over in the box are split
    // into 20 above and 20 below.
    EXPECT_EQ(image->rect.y, 56 + 4 + 20);
    EXPECT_EQ(image->rect.width, 80);
    EXPECT_EQ(image->rect.height, 40);
}

TEST_F(MarkupLayoutTest, BuyerCardSharesStarColumnsAndAlignsValuesRight)
{
    auto doc = Parse(kBuyerCard);
    ASSERT_NE(doc, nullptr);
    // Columns 58 + 58 widened equally for the spanning 143 px warning.
    MarkupSize size = layout.Measure(*doc, {500, kMarkupInfinity});
    // The two columns need 116 px and the warning 143, so each column gains 13.5 px.
    EXPECT_EQ(size.width, 143);
    EXPECT_EQ(size.height, 16 + 16 + 22);
    MarkupScene scene = layout.Arrange(*doc, {0, 0, 500, 200});
    const MarkupDrawOp* name = FindText(scene, L"张三");
    ASSERT_NE(name, nullptr);
    // The card is centred in the area: (500 - 143) / 2 = 178.5 across and (200 - 54) / 2 = 73
    // down. The value ends 5 px before the card's right edge and is two wide characters, 24 px,
    // long.
    EXPECT_EQ(name->rect.x, 178.5 + 143 - 5 - 24);
    EXPECT_EQ(name->rect.y, 73 + 16);
    const MarkupDrawOp* label = FindText(scene, L"买家昵称");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect.x, 178.5);
    // The row above also aligns its value to the right, so the same x taken one line higher falls
    // on the nickname link.
    const MarkupElement* nick = scene.HitTest(name->rect.x + 10, 73 + 5);
    ASSERT_NE(nick, nullptr);
    EXPECT_EQ(nick->kind, MarkupKind::Hyperlink);
}

TEST_F(MarkupLayoutTest, ErrorLineBackgroundFillsTheWholeWidth)
{
    auto doc = Parse(kErrorLine);
    ASSERT_NE(doc, nullptr);
    MarkupScene scene = layout.Arrange(*doc, {10, 20, 300, 100});
    ASSERT_FALSE(scene.ops.empty());
    // The background has to be the first operation, or it would be painted over the text.
    const MarkupDrawOp& fill = scene.ops.front();
    EXPECT_EQ(fill.kind, MarkupDrawOp::Kind::Fill);
    EXPECT_EQ(fill.color, (MarkupColor{255, 0, 0, 255}));
    EXPECT_EQ(fill.rect.x, 10);
    EXPECT_EQ(fill.rect.width, 300);
    const MarkupDrawOp* text = nullptr;
    for (const MarkupDrawOp& op : scene.ops)
        if (op.kind == MarkupDrawOp::Kind::Text)
            text = &op;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font.size, 16);
    EXPECT_TRUE(text->font.bold);
}

TEST_F(MarkupLayoutTest, PanelBorderAndSeparatorsAreFilled)
{
    auto doc = Parse(kCustomQueryPanel);
    ASSERT_NE(doc, nullptr);
    MarkupScene scene = layout.Arrange(*doc, {0, 0, 200, 300});
    // A border is drawn as four filled strips, one for each side, and is told by its colour. A
    // separator is told by its shape, 1 px high and 190 px wide.
    int borderStrips = 0, separators = 0;
    for (const MarkupDrawOp& op : scene.ops) {
        if (op.kind != MarkupDrawOp::Kind::Fill)
            continue;
        if (op.color == MarkupColor{0x76, 0x76, 0x76, 255})
            ++borderStrips;
        if (op.rect.height == 1 && op.rect.width == 200 - 10)
            ++separators;
    }
    EXPECT_EQ(borderStrips, 4);
    EXPECT_EQ(separators, 2);
    const MarkupDrawOp* heading = FindText(scene, L"管理自定义查询");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->font.family, L"Tahoma");
    EXPECT_EQ(heading->rect.x, 1 + 4 + 1);
    const MarkupElement* add = nullptr;
    // The link is looked up by its tag, so the check does not depend on where the layout puts it.
    for (const MarkupLinkRegion& region : scene.links)
        if (region.hyperlink->props.tag == L"add")
            add = region.hyperlink;
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->props.toolTip, L"添加自定义查询");
}

TEST_F(MarkupLayoutTest, TextAlignmentWithinTheBlock)
{
    struct Case {
        const wchar_t* markup;
        // "ab" is 12 px wide in a 100 px area, so centring gives (100 - 12) / 2 = 44 and right
        // alignment 88. In the last case the margin leaves 90 px, and 10 + (90 - 12) / 2 = 49.
        // TextAlignment moves the text inside its block while HorizontalAlignment moves the block,
        // yet both end at the same x here.
        double x;
    } cases[] = {
        {L"<TextBlock>ab</TextBlock>", 0},
        {L"<TextBlock TextAlignment='Center'>ab</TextBlock>", 44},
        {L"<TextBlock TextAlignment='Right'>ab</TextBlock>", 88},
        {L"<TextBlock HorizontalAlignment='Right'>ab</TextBlock>", 88},
        {L"<TextBlock HorizontalAlignment='Center' Margin='10,0,0,0'>ab</TextBlock>", 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        auto doc = Parse(c.markup);
        ASSERT_NE(doc, nullptr);
        MarkupScene scene = layout.Arrange(*doc, {0, 0, 100, 50});
        const MarkupDrawOp* text = FindText(scene, L"ab");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->rect.x, c.x);
    }
}

TEST_F(MarkupLayoutTest, RemeasuringUsesCachedCharacterWidths)
{
    auto doc = Parse(kCustomQueryPanel);
    ASSERT_NE(doc, nullptr);
    layout.Measure(*doc, {300, kMarkupInfinity});
    int calls = measurer.calls;
    // Without any calls in the first pass, the equality below would hold even with no cache at
    // work.
    EXPECT_GT(calls, 0);
    MarkupSize narrow = layout.Measure(*doc, {120, kMarkupInfinity});
    MarkupSize wide = layout.Measure(*doc, {600, kMarkupInfinity});
    EXPECT_EQ(measurer.calls, calls);
    // The differing heights show that the lines were laid out anew for each width, and only the
    // character widths were reused.
    EXPECT_GT(narrow.height, wide.height);
}

TEST_F(MarkupLayoutTest, LongTextWrapsIntoManyLines)
{
    // The text is a single word without a break point, so it must be split between characters: 100
    // letters of 6 px fill each 600 px line, which makes 1000 lines.
    std::wstring markup =
        L"<TextBlock TextWrapping='Wrap'>" + std::wstring(100000, L'x') + L"</TextBlock>";
    MarkupSize size = Measure(markup, 600);
    EXPECT_EQ(size.width, 600);
    EXPECT_EQ(size.height, 16.0 * (100000 / 100));
}

} // namespace
