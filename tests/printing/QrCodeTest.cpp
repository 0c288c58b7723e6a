// QR codes drawn on a page, read back by zbar as a scanner would.
#include "printing/QrCode.h"

#include "common/TextConversion.h"
#include "printing/PrintPage.h"
#include "tests/printing/ZbarDecode.h"

#include <gtest/gtest.h>

TEST(QrCodeTest, AScannerReadsTheTextBackFromTheBox)
{
    // 600 characters call for a high QR version with many modules a side, so in the 400 pixel box
    // each module is only a few pixels wide.
    const std::string longText(600, 'A');
    struct Case {
        std::string text;
        PixelRect box;
        const char* note;
    } cases[] = {
        {"SF1234567890123", {40, 30, 240, 230}, "a waybill number"},
        {WideToUtf8A(L"张三 O'Neil 浙江省杭州市西湖区文一路 1 号"),
         {10, 10, 410, 310},
         "Chinese, spaces and an apostrophe, in a wide box"},
        {"https://item.taobao.com/item.htm?id=1&from='a b'", {0, 0, 300, 300}, "an address"},
        {longText, {0, 0, 400, 400}, "a long text in small modules"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        CPrintPage page;
        ASSERT_TRUE(DrawQrCode(page, c.text, c.box));
        for (const PrintDrawCall& call : page.Calls()) {
            ASSERT_EQ(call.kind, PrintCallKind::Fill);
            EXPECT_GE(call.rect.left, c.box.left);
            EXPECT_GE(call.rect.top, c.box.top);
            EXPECT_LE(call.rect.right, c.box.right) << "inside the element's box";
            EXPECT_LE(call.rect.bottom, c.box.bottom);
        }
        // The fill at index 0 has to be the white ground. Its rectangle decides below which pixels
        // count as the code's own.
        const PrintDrawCall& background = page.Calls().at(0);
        EXPECT_FALSE(background.black) << "on white, whatever is under it";
        EXPECT_EQ(background.rect.Width(), background.rect.Height()) << "square";
        // Ten pixels beyond the right and bottom edges give the image a strip that the code does
        // not cover.
        const int width = c.box.right + 10;
        const int height = c.box.bottom + 10;
        // Whatever was printed under it does not disturb the scanner.
        std::vector<uint8_t> grey(static_cast<size_t>(width) * height, 0);
        const auto drawn = daxtest::RasteriseFills(page, width, height);
        for (size_t i = 0; i < grey.size(); ++i) {
            const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
            const bool inside = x >= background.rect.left && x < background.rect.right &&
                                y >= background.rect.top && y < background.rect.bottom;
            // Outside the ground the image is forced to 0, which is black. The white margin a
            // scanner needs must therefore come from the drawn square itself, not from blank paper
            // around it.
            grey[i] = inside ? drawn[i] : 0;
        }
        EXPECT_EQ(daxtest::DecodeQrCodes(grey, width, height), std::vector<std::string>{c.text});
    }
}

TEST(QrCodeTest, NothingIsDrawnWhenTheTextOrTheBoxCannotHoldACode)
{
    // The smallest QR code is 21 modules a side, so a 20 pixel width cannot give each module a
    // pixel. 3000 lowercase letters need byte mode, which ends at 2953 bytes.
    const struct {
        std::string text;
        PixelRect box;
        const char* note;
    } cases[] = {
        {"", {0, 0, 300, 300}, "no text"},
        {"SF1234567890123", {0, 0, 20, 300}, "a box narrower than one pixel a module"},
        {"SF1234567890123", {0, 0, 300, 0}, "an empty box"},
        {std::string(3000, 'x'), {0, 0, 2000, 2000}, "more than a QR code holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        CPrintPage page;
        EXPECT_FALSE(DrawQrCode(page, c.text, c.box));
        // A refusal must come before the first fill, or a white square would be left on the page
        // without a code.
        EXPECT_TRUE(page.Calls().empty());
    }
}
