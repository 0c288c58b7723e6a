/*
 * Writes small ini files into a fresh folder, reads them back through GetPrivateProfileString and
 * GetPrivateProfileInt, or changes them with WritePrivateProfileString and compares the bytes on
 * disk. The reading tests settle trimming, quotes, name matching, defaults and the cut to a buffer
 * size. The writing tests settle what a rewrite must preserve: other lines, line endings, byte
 * order mark, mode, owner, and the old content when the write fails.
 */
#include "platform/PrivateProfile.h"

#include "tests/support/FileText.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PrivateProfileTest : public testing::Test {
protected:
    std::filesystem::path m_dir = daxtest::MakeTempDir("profile");
    // Built from m_dir, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::filesystem::path m_file = m_dir / "test.ini";

    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next call reads it.
    void WriteFile(const std::string& text) { std::ofstream(m_file, std::ios::binary) << text; }
    std::string ReadFile() { return daxtest::ReadFileText(m_file); }
};

TEST_F(PrivateProfileTest, ReadsTextsLikeTheWindowsFunctions)
{
    // The OpenUrlExe line ends in \r\n and the others in \n: the carriage return has to go
    // together with the trailing spaces.
    WriteFile("top=before any section\n"
              "[System]\n"
              "; comment=not a key\n"
              "  OpenUrlExe =  /usr/bin/firefox  \r\n"
              "quoted=\"  padded  \"\n"
              "single='x'\n"
              "unbalanced=\"x\n"
              "empty=\n"
              "bare\n"
              "first=1\n"
              "first=2\n"
              "chinese=菜鸟代发礼品\n"
              "[ other ]\n"
              "key=other section\n"
              "[system]\n"
              "late=second section of the same name\n");
    struct Case {
        const char* note;
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"names ignore case, value trimmed", "system", "openurlexe", "/usr/bin/firefox"},
        {"one pair of quotes removed, inside kept", "system", "quoted", "  padded  "},
        {"single quotes removed too", "system", "single", "x"},
        {"an unbalanced quote stays", "system", "unbalanced", "\"x"},
        {"an empty value is empty, not the default", "system", "empty", ""},
        {"a line without = is a key with no value", "system", "bare", ""},
        {"the first of two keys wins", "system", "first", "1"},
        {"UTF-8 text passes", "system", "chinese", "菜鸟代发礼品"},
        {"section name trimmed", "OTHER", "key", "other section"},
        {"a comment is no key", "system", "; comment", "fallback"},
        {"only the first section of a name is read", "system", "late", "fallback"},
        {"a key before any section belongs to none", "", "top", "fallback"},
        {"missing key", "system", "nothing", "fallback"},
        {"missing section", "nothing", "key", "fallback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "fallback", 256, m_file), c.expected);
    }
}

TEST_F(PrivateProfileTest, MissingFileGivesTheTrimmedDefault)
{
    EXPECT_EQ(GetPrivateProfileString("s", "k", "default  ", 256, m_dir / "none.ini"), "default");
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 42, m_dir / "none.ini"), 42);
}

TEST_F(PrivateProfileTest, CutsToTheBufferInUtf16UnitsWithoutSplittingCharacters)
{
    // "a" 1 unit, "中" 1 unit (3 bytes), "😀" 2 units (4 bytes).
    WriteFile("[s]\nk=a中😀b\n");
    // The capacity includes room for a terminating null, so one unit less is left for text. With
    // 4, three units are free: "a" and "中" take two, and "😀" needs two more, so it is left out
    // whole. With 5 it fits exactly. Capacities 0 and 1 leave no room for text.
    struct Case {
        size_t capacity;
        const char* expected;
    } cases[] = {
        {0, ""},    {1, ""},     {2, "a"},     {3, "a中"},
        {4, "a中"}, {5, "a中😀"}, {6, "a中😀b"}, {99, "a中😀b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        EXPECT_EQ(GetPrivateProfileString("s", "k", "", c.capacity, m_file), c.expected);
    }
}

TEST_F(PrivateProfileTest, ReadsIntegersAsDecimalText)
{
    // The byte order mark stands directly before the first section, which must still be found.
    WriteFile("\xEF\xBB\xBF[log]\n"
              "plain=700\nnegative=-5\nplus=+12\ntext=abc\ntrailing=12abc\nhex=0x1F\n"
              "empty=\nspaces=  8  \nquoted=\"9\"\nwrap=4294967297\nfloat=3.9\n");
    // Digits count up to the first other character: 12abc gives 12, 3.9 gives 3 and 0x1F gives 0.
    // 4294967297 is 2^32 + 1 and wraps to 1. A present but empty value gives the default 77,
    // unlike text without digits, which gives 0.
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"plain", 700},   {"negative", -5}, {"plus", 12},  {"text", 0},
        {"trailing", 12}, {"hex", 0},       {"empty", 77}, {"spaces", 8},
        {"quoted", 9},    {"wrap", 1},      {"float", 3},  {"missing", 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetPrivateProfileInt("LOG", c.key, 77, m_file), c.expected);
    }
}

TEST_F(PrivateProfileTest, WritingReplacesOrAddsAndKeepsTheRest)
{
    WriteFile("; settings\r\n[log]\r\nlevel=300\r\n\r\n[system]\r\npelkplug=0\r\n");
    ASSERT_TRUE(WritePrivateProfileString("LOG", "Level", "700", m_file));
    ASSERT_TRUE(WritePrivateProfileString("system", "openurlexe", "/usr/bin/firefox", m_file));
    ASSERT_TRUE(WritePrivateProfileString("menu", "exportcsv", "1", m_file));
    // The replaced key takes the caller's spelling, "Level". The new key goes to the end of its
    // section, and the new section follows after a blank line. Added lines use \r\n like the rest
    // of the file.
    EXPECT_EQ(ReadFile(), "; settings\r\n[log]\r\nLevel=700\r\n\r\n[system]\r\npelkplug=0\r\n"
                          "openurlexe=/usr/bin/firefox\r\n\r\n[menu]\r\nexportcsv=1\r\n");
    EXPECT_EQ(GetPrivateProfileInt("log", "level", 0, m_file), 700);
}

TEST_F(PrivateProfileTest, WritingCreatesAMissingFile)
{
    ASSERT_TRUE(WritePrivateProfileString("system", "shortcutsearchpagesize", "100", m_file));
    EXPECT_EQ(ReadFile(), "[system]\nshortcutsearchpagesize=100\n");
}

// The file holds the program's secrets: a rewrite must not widen who reads it.
TEST_F(PrivateProfileTest, RewritingKeepsTheModeAndANewFileIsTheOwnersOnly)
{
    // The mask drops the file type bits of st_mode and leaves the permission, set-id and sticky
    // bits.
    const auto modeOf = [this] {
        struct stat info {};
        EXPECT_EQ(stat(m_file.c_str(), &info), 0);
        return info.st_mode & 07777;
    };
    ASSERT_TRUE(WritePrivateProfileString("app_main", "appsecret", "s", m_file));
    EXPECT_EQ(modeOf(), 0600u);
    // Mode 0444 denies writing even to the owner, yet the store must succeed and leave that mode
    // in place.
    for (mode_t mode : {0600u, 0640u, 0444u, 0664u}) {
        SCOPED_TRACE(mode);
        chmod(m_file.c_str(), mode);
        ASSERT_TRUE(WritePrivateProfileString("log", "level", std::to_string(mode), m_file));
        EXPECT_EQ(modeOf(), mode);
    }
    // The last pass wrote octal 0664 as the decimal text 436, which reads back as the same number.
    EXPECT_EQ(GetPrivateProfileInt("log", "level", 0, m_file), 0664);
}

TEST_F(PrivateProfileTest, RewritingKeepsTheOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    WriteFile("[s]\nk=1\n");
    // A rewrite that swaps in a new file would give it the writer's ids, here root's. Ids other
    // than root's make such a change visible.
    ASSERT_EQ(chown(m_file.c_str(), 4321, 4322), 0);
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", m_file));
    struct stat info {};
    ASSERT_EQ(stat(m_file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
}

TEST_F(PrivateProfileTest, KeepsTheByteOrderMark)
{
    WriteFile("\xEF\xBB\xBF[s]\nk=1\n");
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", m_file));
    EXPECT_EQ(ReadFile(), "\xEF\xBB\xBF[s]\nk=2\n");
}

TEST_F(PrivateProfileTest, UnwritablePlacesReportFailure)
{
    std::filesystem::create_directory(m_dir / "folder.ini");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "2", m_dir / "folder.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "folder.ini"));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "2", m_dir / "missing" / "x.ini"));
    // The one entry expected is folder.ini; a temporary file left by either failed write would
    // raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1); // no leftovers
}

TEST_F(PrivateProfileTest, AFailedWriteLeavesTheFileAsItWas)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    WriteFile("[s]\nk=1\n");
    // Mode 0500 allows no entry to be created, replaced or removed in the folder, while the file's
    // own mode is left alone.
    chmod(m_dir.c_str(), 0500);
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "2", m_file));
    // Write permission has to return before TearDown, which could not delete the file without it.
    chmod(m_dir.c_str(), 0700);
    EXPECT_EQ(ReadFile(), "[s]\nk=1\n");
}

} // namespace
