/*
 * Checks the read-only file mapping and the texts for system error codes. A CFileMap holds one
 * file at a time: Open returns 1 or 0, View and Size describe the mapping, and Close is required
 * before the object can open another file. The tests also count log lines, because only some
 * failures are reported.
 */
#include "common/FileMap.h"

#include "common/TextConversion.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestData.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class FileMapTest : public testing::Test {
protected:
    void SetUp() override { m_dir = daxtest::MakeTempDir("filemap"); }
    void TearDown() override
    {
        // Restores the owner's rights on the folder, without which its entries could not be
        // deleted.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(m_dir);
    }
    // Creates or replaces a file in the test folder and returns its path in the wide form that
    // Open takes.
    std::wstring Write(const char* name, const std::string& content)
    {
        auto path = m_dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return Utf8ToWide(path.string());
    }
    size_t LogLines() const { return m_log.Lines().size(); }

    std::filesystem::path m_dir;
    // The fixture is built anew for each test, so the line counts start at zero.
    daxtest::LogCapture m_log;
};

std::string Mapped(const CFileMap& map)
{
    return std::string(reinterpret_cast<const char*>(map.View()), map.Size());
}

} // namespace

TEST_F(FileMapTest, MapsTheWholeFile)
{
    CFileMap map;
    // The literal becomes a std::string through a char pointer and ends at the zero, so the file
    // really holds five bytes.
    ASSERT_EQ(map.Open(Write("a.txt", "hello\0world").c_str()), 1);
    EXPECT_EQ(map.Size(), 5u);
    EXPECT_EQ(Mapped(map), "hello");
    std::wstring chinese = Write("\xE4\xB8\xAD.txt", "x");
    CFileMap second;
    EXPECT_EQ(second.Open(chinese.c_str()), 1);
}

TEST_F(FileMapTest, RefusesEmptyMissingAndSecondOpens)
{
    CFileMap empty;
    EXPECT_EQ(empty.Open(Write("empty", "").c_str()), 0);
    // An empty file is refused silently; the missing one below writes a line.
    EXPECT_EQ(LogLines(), 0u);

    CFileMap missing;
    EXPECT_EQ(missing.Open(Utf8ToWide((m_dir / "missing").string()).c_str()), 0);
    ASSERT_EQ(LogLines(), 1u);
    EXPECT_TRUE(m_log.Contains("CFileMap::Open Error:No such file"));

    CFileMap twice;
    ASSERT_EQ(twice.Open(Write("one", "1").c_str()), 1);
    // The refused second open must leave the first mapping usable, which the next line checks.
    EXPECT_EQ(twice.Open(Write("two", "22").c_str()), 0);
    EXPECT_EQ(Mapped(twice), "1");
    twice.Close();
    EXPECT_EQ(twice.View(), nullptr);
    EXPECT_EQ(twice.Open(Write("two", "22").c_str()), 1);
    EXPECT_EQ(Mapped(twice), "22");

    CFileMap none;
    EXPECT_EQ(none.Open(nullptr), 0);
    EXPECT_EQ(none.Open(Utf8ToWide(m_dir.string()).c_str()), 0); // a folder
    // Still the one line from the missing file: the second open, the null name and the folder were
    // refused without logging.
    EXPECT_EQ(LogLines(), 1u);
}

TEST_F(FileMapTest, MapsReadOnlyAndLockedFiles)
{
    std::wstring readOnly = Write("ro", "read only");
    std::filesystem::permissions(m_dir / "ro", std::filesystem::perms::owner_read);
    CFileMap first;
    ASSERT_EQ(first.Open(readOnly.c_str()), 1);
    EXPECT_EQ(Mapped(first), "read only");

    std::wstring locked = Write("locked", "in use");
    int writer = ::open((m_dir / "locked").c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // flock is advisory, so another handle's exclusive lock does not stop a reader that does not
    // ask for one.
    ASSERT_EQ(flock(writer, LOCK_EX), 0);
    CFileMap second;
    EXPECT_EQ(second.Open(locked.c_str()), 1);
    EXPECT_EQ(Mapped(second), "in use");
    ::close(writer);
}

TEST(SystemErrorTextTest, KnownAndUnknownCodes)
{
    std::wstring text;
    int length = GetSystemErrorText(ENOENT, text);
    EXPECT_EQ(text, L"No such file or directory");
    EXPECT_EQ(length, static_cast<int>(text.size()));
    GetSystemErrorText(99999, text);
    EXPECT_EQ(text, L"Error 99999");
    // As unsigned 32 bits this is 0x80004005. Negative codes are shown in hex, and "Error " plus
    // ten characters makes 16.
    EXPECT_EQ(GetSystemErrorText(-2147467259, text), 16);
    EXPECT_EQ(text, L"Error 0x80004005");
}
