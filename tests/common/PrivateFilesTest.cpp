/*
 * Checks that files and folders made or rewritten by the program are open to their owner alone,
 * whatever the umask. Each test works in its own temporary folder and reads the resulting mode
 * bits back from the disk. MakePrivateFolder returns true when it made the folder, whereas
 * ReplaceFileContent and MakePrivateFolders return an error, so there false means success.
 */
#include "common/PrivateFiles.h"

#include "tests/support/TestData.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

unsigned Mode(const fs::path& path)
{
    // symlink_status looks at the path itself, so a link would show its own mode and not that of
    // its target.
    return static_cast<unsigned>(fs::symlink_status(path).permissions());
}

std::string Content(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// umask 000, as a seller's desktop may start the program.
class PrivateFilesTest : public testing::Test {
protected:
    // With a mask of 0 the system removes no permission bits, so a mode of 0600 has to come from
    // the code under test. The mask belongs to the whole process, which is why TearDown puts the
    // old one back.
    void SetUp() override { m_previous = ::umask(0); }
    void TearDown() override
    {
        ::umask(m_previous);
        fs::remove_all(m_dir);
    }
    fs::path m_dir = daxtest::MakeTempDir("private");
    mode_t m_previous = 0;
};

TEST_F(PrivateFilesTest, WhatTheProgramMakesOrRewritesIsItsOwn)
{
    const fs::path stream = m_dir / "导出 卖家's.csv";
    std::FILE* file = OpenPrivateStream(stream, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("x", file);
    std::fclose(file);

    const fs::path rewritten = m_dir / "old.xml";
    std::ofstream(rewritten) << "old";
    // Set outright, because under this umask the stream would leave the file at 0666.
    fs::permissions(rewritten, fs::perms(0644));
    ASSERT_FALSE(ReplaceFileContent(rewritten, "new"));

    const fs::path folder = m_dir / "数据";
    ASSERT_TRUE(MakePrivateFolder(folder));
    EXPECT_FALSE(MakePrivateFolder(folder)) << "an existing folder is left";

    // The flags hold no O_CREAT, yet the file does not exist: OpenPrivateFile has to add the
    // creation itself.
    const int fd = OpenPrivateFile(m_dir / "lock", O_RDWR);
    ASSERT_GE(fd, 0);
    ::close(fd);

    EXPECT_EQ(Mode(stream), 0600u);
    EXPECT_EQ(Content(rewritten), "new");
    EXPECT_EQ(Mode(rewritten), 0600u);
    EXPECT_FALSE(fs::exists(m_dir / "old.xml.tmp"));
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(m_dir / "lock"), 0600u);
}

TEST_F(PrivateFilesTest, MissingFoldersOfAPathAreMadePrivateExistingOnesAreLeft)
{
    fs::create_directory(m_dir / "已有");
    fs::permissions(m_dir / "已有", fs::perms(0755));
    const fs::path deep = m_dir / "已有" / "模板 卖家's" / "元素";
    EXPECT_FALSE(MakePrivateFolders(deep));
    EXPECT_FALSE(MakePrivateFolders(deep)) << "all there: nothing to do";
    EXPECT_EQ(Mode(m_dir / "已有"), 0755u);
    EXPECT_EQ(Mode(m_dir / "已有" / "模板 卖家's"), 0700u);
    EXPECT_EQ(Mode(deep), 0700u);

    // A file where a folder must go is told, and nothing is made beneath it.
    std::ofstream(m_dir / "文件") << "x";
    EXPECT_TRUE(MakePrivateFolders(m_dir / "文件" / "下层"));
    EXPECT_FALSE(fs::exists(m_dir / "文件" / "下层"));
}

TEST_F(PrivateFilesTest, AReplacementThatCannotBeWrittenLeavesTheOldFile)
{
    const fs::path file = m_dir / "t.xml";
    std::ofstream(file) << "old";
    // A folder under the temporary name makes writing the new content fail before the old file is
    // touched. The folder must also survive, so a failed replacement may not clear away what it
    // did not make.
    fs::create_directory(m_dir / "t.xml.tmp"); // where the new content would go
    EXPECT_TRUE(ReplaceFileContent(file, "new"));
    EXPECT_EQ(Content(file), "old");
    EXPECT_TRUE(fs::is_directory(m_dir / "t.xml.tmp"));
}

TEST_F(PrivateFilesTest, KeepPrivateTakesOthersRightsFromATreeButFollowsNoLink)
{
    const fs::path tree = m_dir / "店";
    fs::create_directories(tree / "image");
    std::ofstream(tree / "tborder2.db") << "x";
    std::ofstream(m_dir / "outside") << "x";
    fs::permissions(m_dir / "outside", fs::perms(0644));
    fs::create_symlink(m_dir / "outside", tree / "link");
    fs::permissions(tree, fs::perms(0755));
    fs::permissions(tree / "image", fs::perms(0777));
    fs::permissions(tree / "tborder2.db", fs::perms(0664));

    // Group and others lose their digits and the owner's stays: 0755 and 0777 become 0700, 0664
    // becomes 0600. Changing the mode through the link would show on the file outside the tree,
    // which must stay 0644.
    KeepPrivate(tree);
    EXPECT_EQ(Mode(tree), 0700u);
    EXPECT_EQ(Mode(tree / "image"), 0700u);
    EXPECT_EQ(Mode(tree / "tborder2.db"), 0600u);
    EXPECT_EQ(Mode(m_dir / "outside"), 0644u);
    KeepPrivate(m_dir / "missing"); // nothing to do, nothing thrown
}

} // namespace
