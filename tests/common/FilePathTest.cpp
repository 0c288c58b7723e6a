/*
 * Checks the conversion between wide file names and system paths, which must use UTF-8 whatever
 * the locale is, and the reading of whole files by wide name.
 */
#include "common/FilePath.h"

#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Names as sellers give them; the locale of the test is the classic one, as
// for a program started with LANG unset.
const struct {
    const wchar_t* wide;
    const char* utf8;
} kNames[] = {
    {L"trades.csv", "trades.csv"},
    {L"导出 卖家's 订单.csv", "\xE5\xAF\xBC\xE5\x87\xBA \xE5\x8D\x96\xE5\xAE\xB6's "
                              "\xE8\xAE\xA2\xE5\x8D\x95.csv"},
    {L"𠀀 备注.txt", "\xF0\xA0\x80\x80 \xE5\xA4\x87\xE6\xB3\xA8.txt"},
};

TEST(FilePathTest, WideNamesReachTheSystemAsUtf8AndComeBack)
{
    const fs::path folder = daxtest::MakeTempDir("filepath");
    for (const auto& name : kNames) {
        SCOPED_TRACE(name.utf8);
        const std::wstring wide = WidePath(folder) + L"/" + name.wide;
        const fs::path path = Utf8Path(wide);
        EXPECT_EQ(path.filename().native(), name.utf8);
        std::ofstream(Utf8Path(wide)) << "x";
        // The file made through the wide name is looked up by its raw bytes, so two conversion
        // errors cannot cancel each other out.
        EXPECT_TRUE(fs::is_regular_file(folder / name.utf8));
        EXPECT_EQ(WidePath(path), wide);
        EXPECT_EQ(WidePath(path.filename()), name.wide);
    }
    fs::remove_all(folder);
}

TEST(FilePathTest, ReadFileBytesGivesEveryByteOfTheNamedFileOrNothing)
{
    const fs::path folder = daxtest::MakeTempDir("filepath-read");
    const std::wstring wide = WidePath(folder) + L"/运单 底图's.jpg";
    std::string bytes(40000, '\0'); // more than one read, zeros included
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    std::ofstream(Utf8Path(wide), std::ios::binary) << bytes;
    EXPECT_EQ(ReadFileBytes(wide), bytes);
    // Missing files and folders give the same empty result as a file without content; nothing is
    // thrown.
    EXPECT_EQ(ReadFileBytes(WidePath(folder) + L"/没有.jpg"), "") << "missing";
    EXPECT_EQ(ReadFileBytes(WidePath(folder)), "") << "a folder";
    fs::remove_all(folder);
}

TEST(FilePathTest, BytesThatAreNoUtf8ShowAsReplacementsInsteadOfThrowing)
{
    // B5 and BC are continuation bytes without a lead byte, and each becomes one U+FFFD.
    EXPECT_EQ(WidePath(fs::path("/tmp/\xB5\xBC.csv")), L"/tmp/\uFFFD\uFFFD.csv");
    EXPECT_TRUE(Utf8Path(L"").empty());
}

} // namespace
