/*
 * Pins the Code 128 encoder from its pattern table up to the drawn bars. A text becomes symbol
 * values that begin with START B and end with a check symbol and STOP; the values become bar and
 * space modules in a fixed-size buffer, and drawing joins neighbouring bar modules into
 * rectangles. The buffer's count says how many modules are valid, so it is compared after success
 * and failure alike. A failed encoding must leave it at zero, so that no partial barcode can be
 * drawn.
 */
#include "printing/Code128.h"

#include "printing/PrintPage.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

TEST(Code128Test, SymbolTableHasTheShapeOfTheStandardsPatterns)
{
    std::set<std::string_view> seen;
    for (int value = 0; value < 107; ++value) {
        SCOPED_TRACE(value);
        const std::string_view pattern = Code128Pattern(value);
        // Widths alternate between bar and space, starting with a bar. STOP has a seventh width, a
        // closing bar of 2, which brings it from 11 to 13 modules.
        const size_t widths = value == kCode128Stop ? 7 : 6;
        ASSERT_EQ(pattern.size(), widths);
        int modules = 0, barModules = 0;
        for (size_t i = 0; i < pattern.size(); ++i) {
            const int width = pattern[i] - '0';
            EXPECT_GE(width, 1);
            EXPECT_LE(width, 4);
            modules += width;
            if (i % 2 == 0)
                barModules += width;
        }
        EXPECT_EQ(modules, value == kCode128Stop ? 13 : 11);
        EXPECT_EQ(barModules % 2, 0) << "every symbol has an even number of bar modules";
        EXPECT_TRUE(seen.insert(pattern.substr(0, 6)).second) << "patterns are distinct";
    }
    // A few of the standard's rows, spelled out.
    EXPECT_EQ(Code128Pattern(0), "212222");
    EXPECT_EQ(Code128Pattern(17), "123221");
    EXPECT_EQ(Code128Pattern(90), "214121");
    EXPECT_EQ(Code128Pattern(103), "211412");
    EXPECT_EQ(Code128Pattern(104), "211214");
    EXPECT_EQ(Code128Pattern(105), "211232");
    EXPECT_EQ(Code128Pattern(106), "2331112");
    EXPECT_EQ(Code128Pattern(107), "");
}

TEST(Code128Test, EncodesExactlyTheTextOrFails)
{
    // In these rows a function byte is its symbol value plus 100: 0xc7 gives 99 for code C and
    // 0xca gives 102 for FNC1. By the same rule 0xcb would be 103, a start symbol, and is refused
    // inside the data.
    const std::string fnc1(1, '\xca'), codeC(1, '\xc7'), codeA(1, '\xc9'), codeB(1, '\xc8'),
        shift(1, '\xc6');
    struct Case {
        std::string text;
        // The next-to-last entry is the check symbol. It is overwritten before the comparison, so
        // its number here does not count.
        std::vector<int> symbols; // empty: the encoding fails
        const char* note;
    } cases[] = {
        {"12345", {104, 17, 18, 19, 20, 21, 90, 106}, "digits stay in set B"},
        {"", {104, 104, 106}, "empty text: start, check and stop"},
        {"a~ ", {104, 65, 94, 0, 0, 106}, "lower case, tilde and space in set B"},
        {codeC + "1234", {104, 99, 12, 34, 0, 106}, "code C then digit pairs"},
        {codeC + "12" + codeB + "x", {104, 99, 12, 100, 88, 0, 106}, "set C back to set B"},
        {codeC + "12" + fnc1 + "34", {104, 99, 12, 102, 34, 0, 106}, "FNC1 stays in set C"},
        {codeA + "A\x01", {104, 101, 33, 65, 0, 106}, "set A control character"},
        {codeA + "A" + codeB + "a", {104, 101, 33, 100, 65, 0, 106}, "set A back to set B"},
        {fnc1 + "ab", {104, 102, 65, 66, 0, 106}, "FNC1 in set B"},
        {"a" + shift + "\x01" + "b", {104, 65, 98, 65, 66, 0, 106}, "shift reads one byte from A"},
        {codeA + shift + "a" + "A", {104, 101, 98, 65, 33, 0, 106}, "shift reads one byte from B"},
        {codeC + "123", {}, "lone last digit in set C"},
        {codeC + "1a", {}, "non-digit pair in set C"},
        {codeC + "a1", {}, "non-digit first in set C"},
        {codeC + shift + "1", {}, "shift in set C"},
        {"ab" + shift, {}, "shift at the end"},
        {"a" + shift + codeC, {}, "shifted byte is no data character"},
        {"a" + shift + "\x80", {}, "shifted byte without value"},
        {codeA + "a", {}, "lower case in set A"},
        {"\x01", {}, "control character in set B"},
        {"\x7f", {}, "DEL has no value"},
        {"\xb0\xa1", {}, "a double-byte character"},
        {"\xcb", {}, "start symbol inside the data"},
        {"\xce", {}, "stop symbol inside the data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        Code128Modules buffer;
        // A leftover count shows that encoding starts from zero: neither success nor failure may
        // build on these 5 modules.
        buffer.count = 5;
        std::vector<int> symbols;
        const bool ok = Code128Encode(c.text, buffer, &symbols);
        ASSERT_EQ(ok, !c.symbols.empty());
        if (!ok) {
            EXPECT_EQ(buffer.count, 0);
            continue;
        }
        if (c.symbols.size() > 3 || c.text.empty()) {
            // The check symbol is the table's: recompute it from the data.
            long long check = 104;
            // The weight is the position, and START counts once, like the first data symbol. The
            // loop ends before check and STOP: for 12345, 104 + 17 + 36 + 57 + 80 + 105 = 399, and
            // 399 % 103 = 90.
            for (size_t i = 1; i + 2 < symbols.size(); ++i)
                check += symbols[i] * static_cast<long long>(i);
            EXPECT_EQ(symbols[symbols.size() - 2], check % 103);
        }
        std::vector<int> expected = c.symbols;
        expected[expected.size() - 2] = symbols[symbols.size() - 2];
        EXPECT_EQ(symbols, expected);
        // STOP has 13 modules and the other symbols 11, so 12345 with its 8 symbols takes 7 * 11 +
        // 13 = 90.
        EXPECT_EQ(buffer.count, static_cast<int>(11 * (symbols.size() - 1) + 13));
    }
}

TEST(Code128Test, TheCheckSymbolOf12345Is90)
{
    Code128Modules buffer;
    std::vector<int> symbols;
    ASSERT_TRUE(Code128Encode("12345", buffer, &symbols));
    EXPECT_EQ(symbols[6], 90);
    // The modules are the patterns in order: START B begins 11010010000.
    const std::string start(buffer.modules.begin(), buffer.modules.begin() + 11);
    // The explicit length is needed because the text holds zero bytes, which would end a plain C
    // string.
    EXPECT_EQ(start, std::string("\1\1\0\1\0\0\1\0\0\0\0", 11));
    const std::string stop(buffer.modules.begin() + buffer.count - 13,
                           buffer.modules.begin() + buffer.count);
    EXPECT_EQ(stop, std::string("\1\1\0\0\0\1\1\1\0\1\0\1\1", 13));
}

TEST(Code128Test, TheModuleCapHoldsAtItsLastWholeSymbol)
{
    // START, 369 data symbols, check and STOP fill 4094 of the 4096 modules.
    Code128Modules buffer;
    EXPECT_TRUE(Code128Encode(std::string(369, 'A'), buffer));
    EXPECT_EQ(buffer.count, 4094);
    EXPECT_FALSE(Code128Encode(std::string(370, 'A'), buffer));
    EXPECT_EQ(buffer.count, 0);
    EXPECT_FALSE(Code128Encode(std::string(100000, 'A'), buffer));

    // A symbol needs 11 modules, so 10 free ones are too few and 11 are filled exactly. A refused
    // symbol leaves the count alone.
    buffer.count = kCode128MaxModules - 10;
    EXPECT_FALSE(Code128AppendSymbol(buffer, 0)) << "checked before a module is written";
    EXPECT_EQ(buffer.count, kCode128MaxModules - 10);
    buffer.count = kCode128MaxModules - 11;
    EXPECT_TRUE(Code128AppendSymbol(buffer, 0));
    EXPECT_EQ(buffer.count, kCode128MaxModules);
    EXPECT_FALSE(Code128AppendSymbol(buffer, 107));
}

TEST(Code128Test, DrawsBarRunsAsWholePixelRectanglesOnWhite)
{
    Code128Modules buffer;
    ASSERT_TRUE(Code128Encode("", buffer));
    CPrintPage page;
    DrawCode128(page, buffer, 10, 5, 45, 2);
    const auto& calls = page.Calls();
    ASSERT_FALSE(calls.empty());
    // The first call paints the symbol's whole width white and adds no margin: 35 modules of 2
    // pixels run from 10 to 80.
    EXPECT_EQ(calls[0].rect, (PixelRect{10, 5, 10 + 2 * buffer.count, 45}));
    EXPECT_FALSE(calls[0].black);
    // START B is 211214: bars of 2, 1 and 1 modules at modules 0, 3 and 6.
    EXPECT_EQ(calls[1].rect, (PixelRect{10, 5, 14, 45}));
    EXPECT_EQ(calls[2].rect, (PixelRect{16, 5, 18, 45}));
    EXPECT_EQ(calls[3].rect, (PixelRect{22, 5, 24, 45}));
    int barModules = 0;
    for (size_t i = 1; i < calls.size(); ++i) {
        EXPECT_TRUE(calls[i].black);
        // Turning pixels back into modules catches bars lost or widened after the three checked
        // above.
        barModules += calls[i].rect.Width() / 2;
    }
    int expected = 0;
    for (int i = 0; i < buffer.count; ++i)
        expected += buffer.modules[i];
    EXPECT_EQ(barModules, expected);

    CPrintPage flat;
    DrawCode128(flat, buffer, 0, 40, 40, 2);
    EXPECT_TRUE(flat.Calls().empty()) << "an empty rectangle draws nothing";
}

TEST(Code128Test, RandomBytesEncodeWholeOrNotAtAll)
{
    unsigned seed = 128;
    // The fixed seed and wrapping unsigned arithmetic give the same texts on every run, so a
    // failure can be repeated.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const std::string pieces =
        std::string("0123456789aZ~ \x01\x7f") + "\xc6\xc7\xc8\xc9\xca\xcb\xff";
    for (int round = 0; round < 20000; ++round) {
        std::string text(next() % 40, ' ');
        // The shift drops the low bits, which repeat after short cycles in a generator of this
        // kind.
        for (char& c : text)
            c = pieces[(next() >> 8) % pieces.size()];
        Code128Modules buffer;
        std::vector<int> symbols;
        if (Code128Encode(text, buffer, &symbols)) {
            ASSERT_EQ(buffer.count, static_cast<int>(11 * (symbols.size() - 1) + 13));
            ASSERT_EQ(symbols.front(), kCode128StartB);
            ASSERT_EQ(symbols.back(), kCode128Stop);
        } else {
            ASSERT_EQ(buffer.count, 0);
        }
    }
}
