// Barcodes drawn from the encoder's modules, read back by zbar.
#include "printing/Code128.h"
#include "printing/PrintPage.h"
#include "tests/printing/ZbarDecode.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Encodes the text, draws it and decodes the pixels, returning the text only when exactly one
// barcode is found. Other outcomes give a bracketed note, so a failed comparison shows how far the
// round trip got.
std::string ScanText(const std::string& text, int moduleWidth)
{
    Code128Modules buffer;
    if (!Code128Encode(text, buffer))
        return "(not encoded)";
    CPrintPage page;
    // Twelve modules of margin on each side, above the ten that Code 128 asks for. For 12345 at
    // width 2 this is 24 pixels per side, and its 90 modules give an image 90 * 2 + 48 = 228
    // pixels wide.
    const int quiet = 12 * moduleWidth;
    DrawCode128(page, buffer, quiet, 10, 70, moduleWidth);
    const int width = buffer.count * moduleWidth + 2 * quiet;
    const auto texts = daxtest::DecodeCode128(daxtest::RasteriseFills(page, width, 80), width, 80);
    return texts.size() == 1 ? texts[0] : "(" + std::to_string(texts.size()) + " read)";
}

} // namespace

TEST(Code128ScanTest, AScannerReadsBackEveryValueOfEverySet)
{
    std::string setB;
    for (int c = 32; c < 127; ++c)
        setB += static_cast<char>(c);
    std::string controls;
    for (int c = 0; c < 32; ++c)
        controls += static_cast<char>(c);
    std::string pairs;
    for (int v = 0; v < 100; ++v)
        pairs += std::to_string(v / 10) + std::to_string(v % 10);
    const std::string codeA(1, '\xc9'), codeB(1, '\xc8'), codeC(1, '\xc7'), shift(1, '\xc6');
    struct Case {
        std::string text;
        // What the reader returns: set changes and shifts steer the decoder and are not part of
        // the text. The literals are split after \x0d because c and d would otherwise be taken as
        // more hex digits.
        std::string read;
        const char* note;
    } cases[] = {
        {"12345", "12345", "digits in set B"},
        {"SF1234567890123", "SF1234567890123", "a waybill number"},
        {setB.substr(0, 48), setB.substr(0, 48), "set B, values 0-47"},
        {setB.substr(48), setB.substr(48), "set B, values 48-94"},
        {codeA + controls + "AZ", controls + "AZ", "set A control characters"},
        {codeC + pairs, pairs, "set C, all hundred pairs"},
        {codeC + "7788" + codeB + "ab" + codeA + "\t" + codeC + "99", "7788ab\t99",
         "code changes between all three sets"},
        {"ab" + shift + "\x0d" + "cd",
         "ab\x0d"
         "cd",
         "a shifted control character"},
    };
    for (const int moduleWidth : {2, 3, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.note << ", module " << moduleWidth);
            EXPECT_EQ(ScanText(c.text, moduleWidth), c.read);
        }
    }
    // One-pixel modules sit at the limit of what a reader resolves; set B
    // waybill numbers still read.
    for (const Case& c : cases) {
        // Leaves out the four rows that contain a set change or a shift.
        if (c.text.find_first_of("\xc6\xc7\xc8\xc9") == std::string::npos) {
            SCOPED_TRACE(testing::Message() << c.note << ", module 1");
            EXPECT_EQ(ScanText(c.text, 1), c.read);
        }
    }
}
