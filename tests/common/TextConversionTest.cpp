/*
 * Fixes the exact results of converting between wide text, UTF-8, code page 936 and the selectable
 * ANSI code page. Tables of bytes and expected characters cover well-formed text, replacement of
 * bad input, null pointers and embedded NULs; further tests move text across block offsets,
 * convert on several threads and feed in mangled copies. The ANSI code page is state shared by the
 * tests, so whoever changes it has to restore it. Two validity checks are covered as well, a
 * lenient one and a strict one, and they disagree on purpose for some inputs.
 */
#include "common/TextConversion.h"

#include "tests/support/MangledInput.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace std::string_literals;

namespace {

// Restores the default ANSI code page after a test changed it.
class AnsiCodePageGuard {
public:
    // Works from the destructor so that the setting is undone even when a fatal assertion leaves
    // the test early.
    ~AnsiCodePageGuard() { SetAnsiCodePage(""); }
};

} // namespace

TEST(TextConversionTest, Utf8ToWideDecodesAndReplacesBadSequences)
{
    struct Case {
        const char* note;
        std::string utf8;
        std::wstring wide;
    };
    // A sequence that was valid until it broke off gets one U+FFFD for all its bytes, and the byte
    // that broke it is read afresh: E4 B8 41 gives one replacement and then 41. Bytes that cannot
    // belong to a sequence get one each. ED A0 80 gives three, because A0 is already refused after
    // ED and then neither A0 nor 80 can start a character.
    const std::vector<Case> cases = {
        {"ascii", "abc", L"abc"},
        {"three-byte character", "\xE4\xB8\xAD", L"\x4E2D"},
        {"four-byte character", "\xF0\x9F\x98\x80", std::wstring(1, wchar_t(0x1F600))},
        {"embedded NUL kept", "a\0b"s, L"a\0b"s},
        {"lone continuation byte", "\x80", L"\xFFFD"},
        {"cut sequence then ascii", "\xE4\xB8\x41", L"\xFFFD\x41"},
        {"sequence cut by the end", "a\xE4\xB8", L"a\xFFFD"},
        {"overlong slash", "\xC0\xAF", L"\xFFFD\xFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"empty", "", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
    }
}

TEST(TextConversionTest, WideToUtf8EncodesPairsAndReplacesLoneSurrogates)
{
    struct Case {
        const char* note;
        std::wstring wide;
        std::string utf8;
    };
    // wchar_t holds a whole code point here, so U+1F600 may arrive as one element or as the UTF-16
    // pair D83D DE00, and both must give the same four bytes. Half a pair, or a value above
    // 10FFFF, is written as EF BF BD, the UTF-8 form of U+FFFD.
    const std::vector<Case> cases = {
        {"ascii", L"abc", "abc"},
        {"two-byte character", L"\x00E9", "\xC3\xA9"},
        {"three-byte character", L"\x4E2D", "\xE4\xB8\xAD"},
        {"code point above the BMP", std::wstring(1, wchar_t(0x1F600)), "\xF0\x9F\x98\x80"},
        {"UTF-16 pair held in wide text", {wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
        {"lone high surrogate",
         {L'a', wchar_t(0xD800), L'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {"lone low surrogate", {wchar_t(0xDC00)}, "\xEF\xBF\xBD"},
        {"out of range value", {wchar_t(0x110000)}, "\xEF\xBF\xBD"},
        {"embedded NUL kept", L"a\0b"s, "a\0b"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(WideToUtf8A(c.wide), c.utf8);
        // Compares with the decoded bytes and not with c.wide, since a pair comes back as a single
        // element and a lone surrogate comes back as U+FFFD.
        EXPECT_EQ(Utf8ToWide(WideToUtf8A(c.wide)), Utf8ToWide(c.utf8));
    }
}

TEST(TextConversionTest, NullPointersGiveEmptyResults)
{
    const char* narrow = nullptr;
    const wchar_t* wide = nullptr;
    EXPECT_EQ(WideToAnsi(wide), "");
    EXPECT_EQ(WideToAnsiCString(wide), "");
    EXPECT_EQ(WideToCStringA(wide), "");
    EXPECT_EQ(AnsiToWide(narrow), L"");
    EXPECT_EQ(AnsiToCString(narrow), L"");
    EXPECT_EQ(AnsiToCStringW(narrow), L"");
    EXPECT_EQ(Utf8ToWide(narrow), L"");
    EXPECT_EQ(Utf8ToCString(narrow), L"");
    EXPECT_EQ(WideToUtf8A(wide), "");
    EXPECT_EQ(WideToUtf8CStringA(wide), "");
    // The allocating functions answer null with null, while empty text gets a real buffer holding
    // just the terminator, so a caller can tell the two apart.
    EXPECT_EQ(WideToMultiByteAlloc(wide, kCodePageUtf8), nullptr);
    EXPECT_EQ(AnsiToWideAlloc(narrow), nullptr);
    EXPECT_EQ(Utf8ToAnsiAlloc(narrow), nullptr);
    EXPECT_EQ(WideStrDup(wide), nullptr);
}

// Other tests expect D6 D0 from the ANSI functions without choosing a code page first, so this
// default has to hold whichever test ran before.
TEST(TextConversionTest, AnsiCodePageIs936ByDefault)
{
    EXPECT_EQ(AnsiCodePage(), "CP936");
    EXPECT_EQ(WideToAnsi(L"a\x4E2D"), "a\xD6\xD0");
    EXPECT_EQ(AnsiToWide("a\xD6\xD0"), L"a\x4E2D");
    EXPECT_EQ(CStringWToA(L"\x4E2D"), "\xD6\xD0");
    EXPECT_EQ(CStringAToW("\xD6\xD0"), L"\x4E2D");
}

TEST(TextConversionTest, CodePageGapsAndBadBytesAreReplaced)
{
    struct Case {
        const char* note;
        std::wstring wide;
        std::string gbk;
    };
    // The literals are split after a hex escape because a following b would be read as one more
    // hex digit. A character that 936 lacks becomes a plain question mark, so replacement in this
    // direction cannot be told from a real one.
    const std::vector<Case> toGbk = {
        {"character missing in 936",
         L"a\x0E01"
         L"b",
         "a?b"},
        {"lone surrogate", {L'a', wchar_t(0xD800)}, "a?"},
        {"embedded NUL kept", L"\x4E2D\0z"s, "\xD6\xD0\0z"s},
    };
    for (const auto& c : toGbk) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(WideToGbk(c.wide), c.gbk);
        EXPECT_EQ(WideToAnsi(c.wide), c.gbk);
    }
    // D6 opens a two-byte character. At the end of the text, or before 31, which cannot be a
    // second byte, D6 alone is replaced and the following digit survives.
    const std::vector<Case> fromGbk = {
        {"undefined byte",
         L"a\xFFFD"
         L"b",
         "a\xFF"
         "b"},
        {"lead byte cut by the end", L"a\xFFFD", "a\xD6"},
        {"lead byte before ascii",
         L"\xFFFD"
         L"1",
         "\xD6"
         "1"},
    };
    for (const auto& c : fromGbk) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(GbkToWide(c.gbk), c.wide);
        EXPECT_EQ(AnsiToWide(c.gbk), c.wide);
    }
}

TEST(TextConversionTest, AnsiSettingChangesOnlyTheAnsiMembers)
{
    // Has to stand before the first change so that each way out of the test passes through it.
    AnsiCodePageGuard guard;
    SetAnsiCodePage("UTF-8");
    EXPECT_EQ(AnsiToWide("\xE4\xB8\xAD"), L"\x4E2D");
    EXPECT_EQ(WideToAnsi(L"\x4E2D"), "\xE4\xB8\xAD");
    EXPECT_EQ(GbkToWide("\xD6\xD0"), L"\x4E2D");
    EXPECT_EQ(WideToGbk(L"\x4E2D"), "\xD6\xD0");

    // An unknown name shows up at conversion time: the string functions give empty text and the
    // allocating one gives null, even for plain ASCII.
    SetAnsiCodePage("NO-SUCH-CODE-PAGE");
    EXPECT_EQ(AnsiToWide("abc"), L"");
    EXPECT_EQ(WideToAnsi(L"abc"), "");
    EXPECT_EQ(WideToMultiByteAlloc(L"abc", kCodePageAnsi), nullptr);

    SetAnsiCodePage("");
    EXPECT_EQ(AnsiCodePage(), "CP936");
}

TEST(TextConversionTest, AllocatingMembersGiveZeroTerminatedBuffers)
{
    auto utf8 = WideToMultiByteAlloc(L"\x4E2D", kCodePageUtf8);
    ASSERT_NE(utf8, nullptr);
    EXPECT_STREQ(utf8.get(), "\xE4\xB8\xAD");
    auto ansi = WideToMultiByteAlloc(L"\x4E2D", kCodePageAnsi);
    ASSERT_NE(ansi, nullptr);
    EXPECT_STREQ(ansi.get(), "\xD6\xD0");
    auto gbk = WideToMultiByteAlloc(L"\x4E2D", kCodePage936);
    ASSERT_NE(gbk, nullptr);
    EXPECT_STREQ(gbk.get(), "\xD6\xD0");
    // A code page number that is not handled gives null instead of falling back to another
    // encoding.
    EXPECT_EQ(WideToMultiByteAlloc(L"abc", 1252), nullptr);
    auto empty = WideToMultiByteAlloc(L"", kCodePageUtf8);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty.get(), "");

    auto wide = AnsiToWideAlloc("\xD6\xD0");
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(wide.get(), L"\x4E2D");
    auto copy = WideStrDup(L"abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy.get(), L"abc");

    auto fromUtf8 = Utf8ToAnsiAlloc("\xE4\xB8\xAD");
    ASSERT_NE(fromUtf8, nullptr);
    EXPECT_STREQ(fromUtf8.get(), "\xD6\xD0");
    // Broken UTF-8 still gives a buffer the caller can release.
    auto broken = Utf8ToAnsiAlloc("\xE4\xB8");
    ASSERT_NE(broken, nullptr);
    // E4 B8 first decodes to one U+FFFD, which 936 cannot represent, so it ends up as a question
    // mark.
    EXPECT_STREQ(broken.get(), "?");
}

// Runs of ASCII are converted eight bytes at a time and common three-byte
// characters without the general decoder: every offset of the text against
// those blocks must give the same characters, bad sequences included.
TEST(TextConversionTest, Utf8DecodingIsTheSameAtEveryBlockOffset)
{
    const std::string tail = "\xE4\xB8\xAD\xE6\x96\x87" // 中文
                             "\xE0\xA4\x80"             // U+0900: E0 bounds the second byte
                             "\xE0\x80\x80"             // overlong
                             "\xED\x9F\xBF"             // U+D7FF: ED bounds the second byte
                             "\xED\xA0\x80"             // a surrogate
                             "\xEF\xBF\xBD"             // U+FFFD itself
                             "x\x80y\xE4\xB8z";         // stray and cut-short sequences
    // The seventh U+FFFD is the valid character EF BF BD from the input. The six before it come
    // from E0 80 80 and ED A0 80, one for each byte, and the last two from the stray 80 and the
    // cut E4 B8.
    const std::wstring wideTail = L"\u4E2D\u6587\u0900\uFFFD\uFFFD\uFFFD\uD7FF\uFFFD\uFFFD\uFFFD"
                                  L"\uFFFDx\uFFFDy\uFFFDz";
    // Eighteen offsets take the start of the tail through two full blocks of eight and beyond. The
    // nine letters at the end are more than one block, so the decoder can return to its fast path
    // after the bad bytes.
    for (size_t offset = 0; offset <= 17; ++offset) {
        SCOPED_TRACE(offset);
        const std::string text = std::string(offset, 'a') + tail + std::string(9, 'b');
        EXPECT_EQ(Utf8ToWide(text), std::wstring(offset, L'a') + wideTail + std::wstring(9, L'b'));
        const std::string valid = std::string(offset, 'a') + "\xE4\xB8\xAD" + std::string(8, 'c');
        EXPECT_EQ(IsUtf8Text(valid.data(), valid.size()), 1);
        // The eight ASCII letters behind the cut sequence could fill a block of their own, and
        // skipping over them must not hide the error.
        const std::string cut = std::string(offset, 'a') + "\xE4\xB8" + std::string(8, 'c');
        EXPECT_EQ(IsUtf8Text(cut.data(), cut.size()), 0);
    }
}

TEST(TextConversionTest, IsUtf8TextFollowsTheImportRule)
{
    struct Case {
        const char* note;
        std::string bytes;
        int expected;
    };
    // The expected values follow from counting the leading one bits of a byte and asking for that
    // many bytes less one in the range 80 to BF. FF has eight and needs seven more; 80 has one and
    // needs none, so it passes. In the GBK text D6 is 11010110 and needs one more, but D0 is no
    // continuation byte, so the result is 0.
    const std::vector<Case> cases = {
        {"empty buffer", "", 1},
        {"ascii with NUL", "a\0b"s, 1},
        {"three-byte character", "\xE4\xB8\xAD", 1},
        {"lone continuation byte", "\x80", 1},
        {"broken continuation", "\xE4\xB8\x41", 0},
        {"cut by the end", "\xE4\xB8", 0},
        {"GBK text", "\xD6\xD0\xCE\xC4", 0},
        {"lead byte of eight ones needs seven more", "\xFF\x80\x80\x80\x80\x80\x80", 0},
        {"lead byte of eight ones complete", "\xFF\x80\x80\x80\x80\x80\x80\x80", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(IsUtf8Text(c.bytes.data(), c.bytes.size()), c.expected);
    }
    // The length bounds the walk even when more bytes follow.
    EXPECT_EQ(IsUtf8Text("\xE4\xB8\xAD", 2), 0);
    EXPECT_EQ(IsUtf8Text(nullptr, 0), 1);
    // Null is accepted with length 0, but a length that promises bytes behind a null pointer is
    // refused.
    EXPECT_EQ(IsUtf8Text(nullptr, 3), 0);
}

TEST(TextConversionTest, IsStrictUtf8AcceptsOnlyWellFormedText)
{
    // Stricter than IsUtf8Text, which lets a lone 80 through. Here the second byte is bounded too:
    // E0 must be followed by at least A0 and ED by at most 9F, which shuts out overlong forms and
    // surrogates.
    const struct {
        const char* note;
        std::string bytes;
        bool expected;
    } cases[] = {
        {"empty", "", true},
        {"ascii with NUL", "a\0b"s, true},
        {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", true},
        {"lone continuation byte", "\x80", false},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut by the end", "\xE4\xB8", false},
        {"GBK text", "\xD6\xD0\xCE\xC4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(IsStrictUtf8(c.bytes), c.expected);
    }
}

TEST(TextConversionTest, ThreadsConvertIndependently)
{
    std::wstring text;
    for (int i = 0; i < 2000; ++i)
        text += L"\x4E2D\x6587 abc ";
    // Converted once before the threads start, as the reference for all rounds. The 2000 repeats
    // make 14000 characters, and from here on both texts are only read.
    const std::string expected = WideToGbk(text);
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so no lock is needed, and the counts are read after
    // the joins.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop goes on changing t while the thread
        // runs.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                if (WideToAnsi(text) != expected || AnsiToWide(expected) != text)
                    ++mismatches[t];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

TEST(TextConversionTest, MangledTextConvertsToValidText)
{
    const std::string sample = "\xE4\xB8\xAD\xE6\x96\x87 abc \xF0\x9F\x98\x80 \xC3\xA9";
    daxtest::ForEachMangledCopy(sample, "\x80\xBF\xC3\xE4\xED\xF0\xF4\xFF", 500, 7,
                                [](const std::string& text) {
                                    std::wstring wide = Utf8ToWide(text);
                                    std::string utf8 = WideToUtf8A(wide);
                                    ASSERT_EQ(IsUtf8Text(utf8.data(), utf8.size()), 1);
                                    // Decoding has already replaced what was bad, so the wide text
                                    // holds nothing the encoder would have to change and must
                                    // survive the round trip exactly.
                                    ASSERT_EQ(Utf8ToWide(utf8), wide);
                                    // At least one byte is consumed for each character produced,
                                    // so the result cannot outgrow its input.
                                    ASSERT_LE(wide.size(), text.size());
                                });
    const std::string gbk = "\xD6\xD0\xCE\xC4 abc \xB6\xA9\xB5\xA5";
    daxtest::ForEachMangledCopy(gbk, "\x80\xA1\xD6\xFE\xFF", 500, 11, [](const std::string& text) {
        std::wstring wide = GbkToWide(text);
        ASSERT_LE(wide.size(), text.size());
        // Whatever was read writes back without loss apart from replacements.
        ASSERT_EQ(GbkToWide(WideToGbk(wide)).size(), wide.size());
    });
}
