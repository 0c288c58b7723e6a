/*
 * Checks the helpers for folders and files: finding the executable's folder, creating a chain of
 * folders, replacing a file's content and reading a version text. Paths go in as wide text, and
 * results are checked through std::filesystem. Writing returns 1 or 0, and the tests pin down what
 * is left on disk after each kind of failure.
 */
#include "common/Folders.h"

#include "common/TextConversion.h"
#include "tests/support/TestData.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FoldersTest : public testing::Test {
protected:
    void SetUp() override { m_dir = daxtest::MakeTempDir("folders"); }
    void TearDown() override
    {
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
    }
    std::wstring Wide(const fs::path& path) const { return Utf8ToWide(path.string()); }
    // Reads in binary mode to the end, so zero bytes count; a file that cannot be opened gives an
    // empty string.
    static std::string Content(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path m_dir;
};

} // namespace

TEST_F(FoldersTest, ModuleDirectoryHoldsTheTestExecutable)
{
    std::wstring dir = GetModuleDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), L'/');
    // The folder text ends in a slash, so the file name can be appended directly.
    EXPECT_TRUE(fs::exists(WideToUtf8A(dir) + "dax_common_tests"));
}

TEST_F(FoldersTest, CreateDirectoryPathStopsAtTheLastSeparator)
{
    // What follows the last separator is taken as a file name, so "c" is not created. Appending ""
    // to a path, as below, adds the closing slash that makes the last folder count.
    CreateDirectoryPath(Wide(m_dir / "a" / "b" / "c"));
    EXPECT_TRUE(fs::is_directory(m_dir / "a"));
    EXPECT_TRUE(fs::is_directory(m_dir / "a" / "b"));
    EXPECT_FALSE(fs::exists(m_dir / "a" / "b" / "c"));

    CreateDirectoryPath(Wide(m_dir / "x" / "\xE4\xB8\xAD" / ""));
    EXPECT_TRUE(fs::is_directory(m_dir / "x" / "\xE4\xB8\xAD"));

    // A file in the way is left alone, and what lies below it is not made.
    std::ofstream(m_dir / "file") << "f";
    CreateDirectoryPath(Wide(m_dir / "file" / "sub" / ""));
    EXPECT_TRUE(fs::is_regular_file(m_dir / "file"));

    // The current folder is changed so that a relative path would show up inside m_dir, and is put
    // back before the check because TearDown deletes that folder. Relative paths create nothing.
    const fs::path oldCurrent = fs::current_path();
    fs::current_path(m_dir);
    CreateDirectoryPath(L"rel/inner/");
    fs::current_path(oldCurrent);
    EXPECT_FALSE(fs::exists(m_dir / "rel"));
    CreateDirectoryPath(L"");
}

TEST_F(FoldersTest, WriteBufferToFileReplacesTheWholeContent)
{
    const fs::path file = m_dir / "out.bin";
    std::ofstream(file) << "a much longer old content";
    // The old content is longer than five bytes, so any of it left behind would show in the
    // comparison.
    EXPECT_EQ(WriteBufferToFile(Wide(file), "new\0b", 5), 1);
    EXPECT_EQ(Content(file), std::string("new\0b", 5));
    EXPECT_EQ(WriteBufferToFile(Wide(m_dir / "fresh"), "x", 1), 1);
    EXPECT_EQ(Content(m_dir / "fresh"), "x");
    EXPECT_EQ(WriteBufferToFile(Wide(file), "", 0), 1);
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(FoldersTest, WriteBufferToFileFailuresKeepTheFile)
{
    const fs::path locked = m_dir / "locked";
    std::ofstream(locked) << "keep";
    int holder = ::open(locked.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // flock locks belong to the open file description, so this one conflicts with the function's
    // own open even within one process.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_EQ(WriteBufferToFile(Wide(locked), "x", 1), 0);
    // The content survives only if the lock is tested before the file is truncated.
    EXPECT_EQ(Content(locked), "keep");
    ::close(holder);

    EXPECT_EQ(WriteBufferToFile(Wide(m_dir / "missing" / "f"), "x", 1), 0);
    EXPECT_EQ(WriteBufferToFile(Wide(m_dir), "x", 1), 0); // a folder
    EXPECT_EQ(WriteBufferToFile(L"", "x", 1), 0);
    EXPECT_EQ(WriteBufferToFile(Wide(m_dir / "null"), nullptr, 3), 0);
    // A null buffer is refused before the file is opened, so not even an empty file appears.
    EXPECT_FALSE(fs::exists(m_dir / "null"));
}

TEST_F(FoldersTest, WriteBufferToFileRemovesAShortWrite)
{
    // /dev/full accepts the open and fails every write; the stand-in for a
    // full disk is a file whose write fails after opening.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const fs::path link = m_dir / "full";
    fs::create_symlink("/dev/full", link);
    EXPECT_EQ(WriteBufferToFile(Wide(link), "data", 4), 0);
    // symlink_status looks at the link itself. A plain exists would follow it to /dev/full, which
    // is still there after the link has been removed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(FoldersTest, FileVersionIsKnownOnlyForTheExecutable)
{
    // The version is set from outside and handed back only for the path of the running executable;
    // other files give empty text whether they exist or not.
    SetModuleFileVersion(L"1.2.3.4");
    const std::wstring exe = GetModuleDirectory() + L"dax_common_tests";
    EXPECT_EQ(GetFileVersionString(exe), L"1.2.3.4");
    std::ofstream(m_dir / "other") << "x";
    EXPECT_EQ(GetFileVersionString(Wide(m_dir / "other")), L"");
    EXPECT_EQ(GetFileVersionString(Wide(m_dir / "missing")), L"");
    // The setting lives outside the fixture, so it is cleared for tests that run later in the same
    // process.
    SetModuleFileVersion(L"");
}
