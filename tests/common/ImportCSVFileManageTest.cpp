/*
 * Imports small generated text files and one workbook through CImportCSVFileManage and compares
 * the rows, file type and messages it gives. The fixture writes each input into a temporary folder
 * of its own and collects the messages the importer sends to its callback. ImportFile covers the
 * whole path from extension and encoding detection to rows, while the later tests call the single
 * conversion and parsing steps directly. Because m_messages lives as long as the test, loops that
 * check messages clear it before each case.
 */
#include "common/ImportCSVFileManage.h"

#include "common/ImportMessages.h"
#include "common/TextConversion.h"
#include "tests/support/TestData.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string Utf16Bytes(std::wstring_view text, bool bigEndian)
{
    std::string bytes;
    // A character beyond the 16-bit range, such as the emoji in the sample, yields two units here.
    // Each unit is swapped on its own, while the order of the pair stays the same.
    for (char16_t unit : WideToUtf16(text)) {
        const char lo = static_cast<char>(unit & 0xFF);
        const char hi = static_cast<char>(unit >> 8);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ImportCSVFileManageTest : public testing::Test {
protected:
    void SetUp() override { m_dir = daxtest::MakeTempDir("csvimport"); }
    // Removes the folder with everything the test wrote, also after a failed assertion.
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::wstring Write(const std::string& name, const std::string& bytes)
    {
        const auto path = m_dir / name;
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is handed to an importer.
        std::ofstream(path, std::ios::binary) << bytes;
        return Utf8ToWide(path.string());
    }
    CImportCSVFileManage MakeImporter()
    {
        // The callback keeps a pointer to the fixture, so an importer must not outlive its test.
        return CImportCSVFileManage(
            [this](const std::wstring& text) { m_messages.push_back(text); });
    }

    std::filesystem::path m_dir;
    std::vector<std::wstring> m_messages;
};

// Holds a quoted comma, CRLF line ends and a character that needs a surrogate pair, so a slip in
// decoding or in splitting changes the rows.
const std::wstring kSample = L"单号,备注\r\n123,\"你好,世界\"\r\n😀,x\r\n";
const CsvRowList kSampleRows = {{L"单号", L"备注"}, {L"123", L"你好,世界"}, {L"😀", L"x"}};

struct EncodingCase {
    const char* note;
    std::string bytes;
};

std::vector<EncodingCase> EncodedSamples()
{
    // No byte order mark is added by the conversion helpers, so it is put in front by hand where a
    // case needs one. The UTF-16 text must then follow in the order its mark announces.
    return {
        {"UTF-8 without mark", WideToUtf8A(kSample)},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + WideToUtf8A(kSample)},
        {"UTF-16 LE with mark", "\xFF\xFE" + Utf16Bytes(kSample, false)},
        {"UTF-16 BE with mark", "\xFE\xFF" + Utf16Bytes(kSample, true)},
    };
}

TEST_F(ImportCSVFileManageTest, EveryEncodingGivesTheSameRows)
{
    for (const EncodingCase& c : EncodedSamples()) {
        SCOPED_TRACE(c.note);
        auto importer = MakeImporter();
        ASSERT_TRUE(importer.ImportFile(Write("sample.csv", c.bytes)));
        EXPECT_EQ(importer.FileType(), kImportTypeText);
        EXPECT_EQ(importer.TextRows(), kSampleRows);
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ImportCSVFileManageTest, GbkFileIsReadThroughTheAnsiCodePage)
{
    auto importer = MakeImporter();
    // The tab separates the cells of the first line while the comma stays part of the text in the
    // second, so a .txt file is split differently from a .csv file.
    ASSERT_TRUE(importer.ImportFile(Write("gbk.txt", WideToGbk(L"单号\t备注\n丂乗,表\n"))));
    const CsvRowList expected = {{L"单号", L"备注"}, {L"丂乗,表"}};
    EXPECT_EQ(importer.TextRows(), expected);
}

// Text is converted in pieces of 4096 bytes; a character across the cut
// must arrive whole.
TEST_F(ImportCSVFileManageTest, CharacterAcrossThePieceBoundaryStaysWhole)
{
    // The filler puts the cut inside a character. For UTF-8, 2 + 4092 = 4094 bytes come first, so
    // the three bytes of the next character are 4095 to 4097. For GBK, 2 + 4093 = 4095 bytes leave
    // one byte of the pair on each side. For UTF-16, 2047 units take 4094 bytes after the mark, so
    // counted from there the surrogate pair is split between its two units.
    struct Case {
        const char* note;
        std::string bytes;
        std::wstring lastCell;
    };
    const std::vector<Case> cases = {
        {"UTF-8, 4096th byte inside a character",
         "a," + std::string(4092, 'x') + "\xE4\xB8\xAD\xE6\x96\x87",
         std::wstring(4092, L'x') + L"中文"},
        {"GBK, character on bytes 4096 and 4097",
         "a," + std::string(4093, 'y') + WideToGbk(L"中乗"), std::wstring(4093, L'y') + L"中乗"},
        {"UTF-16 LE, surrogate pair across the cut",
         "\xFF\xFE" + Utf16Bytes(L"a," + std::wstring(2045, L'z') + L"😀", false),
         std::wstring(2045, L'z') + L"😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        auto importer = MakeImporter();
        ASSERT_TRUE(importer.ImportFile(Write("edge.csv", c.bytes)));
        // Stops here when the row count is wrong, since the next line indexes the first row.
        ASSERT_EQ(importer.TextRows().size(), 1u);
        EXPECT_EQ(importer.TextRows()[0], (CsvRow{L"a", c.lastCell}));
    }
}

TEST_F(ImportCSVFileManageTest, LargeBigEndianFileIsImportedCompletely)
{
    std::wstring text;
    // The text comes to 77,780 bytes in UTF-16, which is nineteen pieces of 4096, so byte swapping
    // has to work on later pieces and not just the first.
    for (int i = 0; i < 5000; ++i)
        text += L"行" + std::to_wstring(i) + L",值\n";
    auto importer = MakeImporter();
    ASSERT_TRUE(importer.ImportFile(Write("be.csv", "\xFE\xFF" + Utf16Bytes(text, true))));
    ASSERT_EQ(importer.TextRows().size(), 5000u);
    EXPECT_EQ(importer.TextRows()[4999], (CsvRow{L"行4999", L"值"}));
}

TEST_F(ImportCSVFileManageTest, FailuresShowTheirMessages)
{
    struct Case {
        const char* note;
        std::string name;
        std::optional<std::string> bytes; // none: the file does not exist
        bool openMessage;
    };
    const std::vector<Case> cases = {
        {"missing file", "missing.csv", std::nullopt, true},
        {"UTF-8 mark only", "bom8.csv", "\xEF\xBB\xBF", false},
        {"UTF-16 LE mark only", "bom16le.csv", "\xFF\xFE", false},
        {"UTF-16 BE mark only", "bom16be.csv", "\xFE\xFF", false},
        {"only zero bytes", "nul.csv", std::string(4, '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        m_messages.clear();
        const std::wstring path =
            c.bytes ? Write(c.name, *c.bytes) : Utf8ToWide((m_dir / c.name).string());
        auto importer = MakeImporter();
        EXPECT_FALSE(importer.ImportFile(path));
        std::vector<std::wstring> expected;
        // A file that cannot be opened gives two messages, the one naming the path and then the
        // general one. A file that opens but holds no text gives just the general one.
        if (c.openMessage)
            expected.push_back(OpenFileFailedMessage(path));
        expected.push_back(kCsvImportErrorMessage);
        EXPECT_EQ(m_messages, expected);
    }
    EXPECT_EQ(OpenFileFailedMessage(L"/a.csv"),
              L"打开/a.csv文件失败，请确认该文件是否存在，或者该文件正在被打开!");
}

TEST_F(ImportCSVFileManageTest, AFileOfNoBytesIsReadWithoutRowsOrMessages)
{
    // The window says once that the file has no rows; nothing here may claim
    // it could not be opened.
    for (const char* name : {"empty.csv", "空 的'.txt"}) {
        SCOPED_TRACE(name);
        m_messages.clear();
        auto importer = MakeImporter();
        EXPECT_TRUE(importer.ImportFile(Write(name, "")));
        EXPECT_TRUE(importer.TextRows().empty());
        EXPECT_TRUE(m_messages.empty());
    }
}

TEST_F(ImportCSVFileManageTest, ZeroBytesAreSkippedNotTheRestOfTheFile)
{
    auto importer = MakeImporter();
    // The length is passed explicitly because a string built from the bare literal would end at
    // its first zero byte. The zero between c and d disappears without splitting the cell, which
    // gives "cd".
    ASSERT_TRUE(importer.ImportFile(Write("nul.csv", std::string("\0a,b\nc\0d\ne,f\n", 13))));
    const CsvRowList expected = {{L"a", L"b"}, {L"cd"}, {L"e", L"f"}};
    EXPECT_EQ(importer.TextRows(), expected);
    // UTF-16: a zero unit inside the text.
    ASSERT_TRUE(
        importer.ImportFile(Write("nul16.csv", std::string("\xFF\xFEx\0\0\0,\0y\0\n\0z\0", 14))));
    // The same importer is used again, and the rows of the first import must be gone.
    EXPECT_EQ(importer.TextRows(), (CsvRowList{{L"x", L"y"}, {L"z"}}));
}

TEST_F(ImportCSVFileManageTest, ExtensionChoosesTheReader)
{
    // The upper-case ending must be recognised just like .csv.
    const std::wstring csv = Write("DATA.CSV", "a,b\n");
    const std::wstring dat = Write("data.dat", "c,d\n");
    const std::wstring xlsx =
        Utf8ToWide((daxtest::TestDataDir() / "import/two_sheets.xlsx").string());

    auto fresh = MakeImporter();
    ASSERT_TRUE(fresh.ImportFile(dat)); // a new importer reads text
    EXPECT_EQ(fresh.FileType(), kImportTypeText);
    EXPECT_EQ(fresh.TextRows(), (CsvRowList{{L"c", L"d"}}));
    ASSERT_TRUE(fresh.ImportFile(csv)); // each import replaces the rows
    EXPECT_EQ(fresh.TextRows(), (CsvRowList{{L"a", L"b"}}));

    auto importer = MakeImporter();
    ASSERT_TRUE(importer.ImportFile(xlsx));
    EXPECT_EQ(importer.FileType(), kImportTypeXlsx);
    // An unknown ending keeps the last type: the text file is now taken as a
    // workbook and fails as one.
    EXPECT_FALSE(importer.ImportFile(dat));
    EXPECT_EQ(importer.FileType(), kImportTypeXlsx);
    // The message says what is wrong with which file.
    ASSERT_EQ(m_messages.size(), 1u);
    // A result of 0 from rfind with start position 0 means the message begins with that text. The
    // file name may follow anywhere after it.
    EXPECT_EQ(m_messages[0].rfind(kWorkbookImportErrorMessage, 0), 0u) << m_messages[0];
    EXPECT_NE(m_messages[0].find(L"data.dat"), std::wstring::npos) << m_messages[0];
}

TEST_F(ImportCSVFileManageTest, ConvertTextFileToUtf16WritesUtf16LeWithoutMark)
{
    // The expected bytes carry no FF FE, even for the inputs that had a mark of their own.
    const std::string expected = Utf16Bytes(kSample, false);
    std::vector<EncodingCase> cases = EncodedSamples();
    cases.push_back({"GBK", WideToGbk(L"单号,备注\r\n")});
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.note);
        auto importer = MakeImporter();
        const std::wstring temp = importer.ConvertTextFileToUtf16(Write("in.txt", c.bytes));
        ASSERT_FALSE(temp.empty());
        const std::filesystem::path tempPath(WideToUtf8A(temp));
        // The temporary name is chosen by the importer, so the test checks just its beginning.
        EXPECT_EQ(tempPath.filename().string().rfind("NEW", 0), 0u);
        const std::string want =
            std::string(c.note) == "GBK" ? Utf16Bytes(L"单号,备注\r\n", false) : expected;
        EXPECT_EQ(ReadBytes(tempPath), want);
        // The converted file is still there after the call, so whoever asked for it has to delete
        // it.
        std::filesystem::remove(tempPath);
    }
    auto importer = MakeImporter();
    const std::wstring empty = Write("empty.txt", "");
    // An empty file gives no path and an open-failed message here, whereas ImportFile accepts the
    // same input silently.
    EXPECT_TRUE(importer.ConvertTextFileToUtf16(empty).empty());
    EXPECT_EQ(m_messages, std::vector<std::wstring>{OpenFileFailedMessage(empty)});
}

TEST_F(ImportCSVFileManageTest, FileConvertersAndUtf16Parser)
{
    auto importer = MakeImporter();
    const std::wstring target = Utf8ToWide((m_dir / "out.u16").string());
    const std::string marked = "\xEF\xBB\xBF" + WideToUtf8A(L"中,1\n");

    // The last argument decides about the mark: true drops it, false carries it over as the unit
    // FEFF. The converters return 1 when they wrote text and 0 when there was nothing to convert,
    // as with a file that holds just a mark.
    ASSERT_EQ(importer.ConvertUtf8FileToUtf16(Write("m.txt", marked), target, true), 1);
    EXPECT_EQ(ReadBytes(WideToUtf8A(target)), Utf16Bytes(L"中,1\n", false));
    ASSERT_EQ(importer.ConvertUtf8FileToUtf16(Write("m.txt", marked), target, false), 1);
    EXPECT_EQ(ReadBytes(WideToUtf8A(target)), Utf16Bytes(L"\xFEFF中,1\n", false));
    EXPECT_EQ(importer.ConvertUtf8FileToUtf16(Write("bom.txt", "\xEF\xBB\xBF"), target, true), 0);
    EXPECT_EQ(importer.ConvertUtf8FileToUtf16(Write("e.txt", ""), target, true), 0);

    ASSERT_EQ(importer.ConvertAnsiFileToUtf16(Write("g.txt", WideToGbk(L"表,2\n")), target), 1);
    EXPECT_EQ(ReadBytes(WideToUtf8A(target)), Utf16Bytes(L"表,2\n", false));
    EXPECT_EQ(importer.ConvertAnsiFileToUtf16(Write("e.txt", ""), target), 0);

    // The target still holds the GBK result, although the empty conversion just before named the
    // same file. A conversion that finds no text must therefore leave an existing target as it
    // was.
    ASSERT_EQ(importer.ParseUtf16File(target), 1);
    EXPECT_EQ(importer.TextRows(), (CsvRowList{{L"表", L"2"}}));
    EXPECT_EQ(importer.ParseUtf16File(Utf8ToWide((m_dir / "none").string())), 0);
    // The conversions that returned 0 must have stayed silent, because the missing file accounts
    // for one message by itself.
    EXPECT_EQ(m_messages.size(), 1u);
}

// Another program may hold the file open for writing, even locked: the
// import only reads it.
TEST_F(ImportCSVFileManageTest, FileHeldOpenByAnotherWriterImports)
{
    const std::wstring path = Write("busy.csv", "a,b\n");
    const int writer = ::open(WideToUtf8A(path).c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(writer, 0);
    // This lock is advisory: it does not stop a plain read, but it would hold up or fail an import
    // that asked for a lock through its own descriptor.
    ASSERT_EQ(flock(writer, LOCK_EX), 0);
    auto importer = MakeImporter();
    EXPECT_TRUE(importer.ImportFile(path));
    EXPECT_EQ(importer.TextRows(), (CsvRowList{{L"a", L"b"}}));
    ::close(writer);
}

TEST_F(ImportCSVFileManageTest, NoTemporaryFolderGivesNoTemporaryFile)
{
    const char* saved = std::getenv("TMPDIR");
    // Copied before the variable is changed, since setenv may invalidate the pointer that getenv
    // returned.
    const std::string keep = saved ? saved : "";
    setenv("TMPDIR", (m_dir / "missing").c_str(), 1);
    auto importer = MakeImporter();
    // A check that carries on after failing is needed here, because an early return would leave
    // TMPDIR pointing at the missing folder for later tests.
    EXPECT_TRUE(importer.ConvertTextFileToUtf16(Write("in.txt", "x,y\n")).empty());
    // An unset variable is not the same as an empty one, so it is removed again rather than set to
    // nothing.
    if (saved)
        setenv("TMPDIR", keep.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
