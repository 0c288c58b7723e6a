/*
 * Checks the functions that turn single attribute values into typed values, mostly with tables of
 * input and expected result. Input that cannot be read must give an empty result rather than a
 * default, which lets a caller tell a bad value from a real zero. The tables hold accepted
 * spellings next to near misses.
 */
#include "common/MarkupValues.h"

#include <gtest/gtest.h>

namespace {

TEST(MarkupValuesTest, Colours)
{
    // Three digits are doubled one by one, so #f00 reads as ff, 00, 00. With eight digits the
    // first pair is alpha: #80FF0000 is full red with alpha 0x80. Other lengths, such as five
    // digits, are refused.
    struct Case {
        const wchar_t* text;
        std::optional<MarkupColor> expected;
    } cases[] = {
        {L"#767676", MarkupColor{0x76, 0x76, 0x76, 255}},
        {L"#e4ecf7", MarkupColor{0xe4, 0xec, 0xf7, 255}},
        {L"#80FF0000", MarkupColor{255, 0, 0, 0x80}}, // alpha first
        {L"#f00", MarkupColor{255, 0, 0, 255}},
        {L"Red", MarkupColor{255, 0, 0, 255}},
        {L"navy", MarkupColor{0, 0, 0x80, 255}}, // names ignore case
        {L" White ", MarkupColor{255, 255, 255, 255}},
        {L"Transparent", MarkupColor{255, 255, 255, 0}},
        {L"#12345", std::nullopt},
        {L"#GGGGGG", std::nullopt},
        {L"Redish", std::nullopt},
        {L"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseMarkupColor(c.text), c.expected);
    }
}

TEST(MarkupValuesTest, Thicknesses)
{
    // One number sets all four sides. Two set left and right, then top and bottom, so "5, 2" gives
    // 5, 2, 5, 2. Three numbers or an empty place between commas are refused. The expected sides
    // of refused rows are not compared.
    struct Case {
        const wchar_t* text;
        bool valid;
        MarkupThickness expected;
    } cases[] = {
        {L"4", true, {4, 4, 4, 4}},
        {L"1, 3, 1, 3", true, {1, 3, 1, 3}},
        {L"2,0,16,0", true, {2, 0, 16, 0}},
        {L"9 6 30 7", true, {9, 6, 30, 7}},
        {L"5, 2", true, {5, 2, 5, 2}},
        {L"1,2,3", false, {}},
        {L"1,,2,3", false, {}},
        {L"a", false, {}},
        {L"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto value = ParseMarkupThickness(c.text);
        ASSERT_EQ(value.has_value(), c.valid);
        if (value) {
            EXPECT_EQ(value->left, c.expected.left);
            EXPECT_EQ(value->top, c.expected.top);
            EXPECT_EQ(value->right, c.expected.right);
            EXPECT_EQ(value->bottom, c.expected.bottom);
        }
    }
}

TEST(MarkupValuesTest, NumbersSizesAndKeywords)
{
    EXPECT_EQ(ParseMarkupNumber(L" 60 "), 60);
    EXPECT_EQ(ParseMarkupNumber(L"1e9"), kMarkupMaxLength); // clamped
    // NaN compares false with any limit, so clamping alone would not catch it.
    EXPECT_FALSE(ParseMarkupNumber(L"nan"));
    EXPECT_FALSE(ParseMarkupNumber(L"12abc"));
    EXPECT_EQ(ParseMarkupFontSize(L"16"), 16);
    // Points are converted at 96 units per inch: 9 * 96 / 72 = 12.
    EXPECT_EQ(ParseMarkupFontSize(L"9pt"), 12);
    // Zero is refused here along with negative sizes, as a font size must be positive.
    EXPECT_FALSE(ParseMarkupFontSize(L"0"));
    EXPECT_FALSE(ParseMarkupFontSize(L"-3"));
    EXPECT_EQ(ParseMarkupFontWeightBold(L"Bold"), true);
    EXPECT_EQ(ParseMarkupFontWeightBold(L"semibold"), true);
    EXPECT_EQ(ParseMarkupFontWeightBold(L"Normal"), false);
    EXPECT_EQ(ParseMarkupFontWeightBold(L"700"), true);
    EXPECT_FALSE(ParseMarkupFontWeightBold(L"Heavyish"));
    EXPECT_EQ(ParseMarkupHAlign(L"Center"), MarkupHAlign::Center);
    EXPECT_EQ(ParseMarkupVAlign(L"Center"), MarkupVAlign::Center);
    EXPECT_EQ(ParseMarkupTextAlign(L"Right"), MarkupTextAlign::Right);
    EXPECT_EQ(ParseMarkupWrapping(L"Wrap"), MarkupWrapping::Wrap);
    EXPECT_EQ(ParseMarkupOrientation(L"Horizontal"), MarkupOrientation::Horizontal);
    EXPECT_EQ(ParseMarkupStretch(L"Uniform"), MarkupStretch::Uniform);
    EXPECT_FALSE(ParseMarkupHAlign(L"Middle"));
    EXPECT_EQ(ParseMarkupIndex(L"3"), 3);
    EXPECT_FALSE(ParseMarkupIndex(L"-1"));
    EXPECT_FALSE(ParseMarkupIndex(L"1.5"));
}

TEST(MarkupValuesTest, GridLengths)
{
    using Unit = MarkupGridLength::Unit;
    // A bare star has weight 1 and "2*" weight 2, while Auto carries the value 0. For refused rows
    // only valid is checked.
    struct Case {
        const wchar_t* text;
        bool valid;
        Unit unit;
        double value;
    } cases[] = {
        {L"Auto", true, Unit::Auto, 0}, {L"*", true, Unit::Star, 1},
        {L"2*", true, Unit::Star, 2},   {L"120", true, Unit::Pixel, 120},
        {L"-5", false, Unit::Pixel, 0}, {L"x*", false, Unit::Star, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto length = ParseMarkupGridLength(c.text);
        ASSERT_EQ(length.has_value(), c.valid);
        if (length) {
            EXPECT_EQ(length->unit, c.unit);
            EXPECT_EQ(length->value, c.value);
        }
    }
}

} // namespace
