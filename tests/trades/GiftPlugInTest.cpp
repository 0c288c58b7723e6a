/*
 * Checks how a plug-in library decides on gift mode: it is loaded, asked once and unloaded again,
 * and the answer 0 turns the mode on. Other tests cover where the file is looked for and how gift
 * mode and m_pelkPlug change the workspace settings. The files live in the fixture's folder, made
 * for each test and removed after it.
 */
#include "trades/GiftPlugIn.h"

#include "platform/SystemSettings.h"
#include "tests/fakes/FakeGiftPlugInLibrary.h"
#include "tests/support/TestData.h"

#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace daxtest {
namespace {

class GiftPlugInTest : public ::testing::Test {
protected:
    void SetUp() override { m_folder = MakeTempDir("giftplugin"); }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    /// Whether the process still has the file loaded (without loading it).
    static bool IsLoaded(const std::filesystem::path& file)
    {
        // RTLD_NOLOAD yields a handle just when the library is already loaded. That handle adds a
        // reference, so it must be closed or the probe itself would keep the library in memory.
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            ::dlclose(handle);
        return handle != nullptr;
    }

    std::filesystem::path m_folder;
};

TEST_F(GiftPlugInTest, OnlyAPlugInAnsweringZeroTurnsGiftModeOnAndEveryObjectIsReleased)
{
    struct Case {
        const char* what;
        bool present;
        bool withoutExport;
        int answer;
        bool nullObject;
        bool giftMode;
        FakeGiftPlugInCounts counts; // created, released, queries, dirty buffers
    };
    // The counts show how far a query went: with no object nothing is created or asked, while an
    // object that answers is created, queried and released once, whatever it says.
    const Case cases[] = {
        {"no file", false, false, 0, false, false, {}},
        {"no export", true, true, 0, false, false, {}},
        {"no object", true, false, 0, true, false, {}},
        {"answers 1", true, false, 1, false, false, {1, 1, 1, 0}},
        {"answers -1", true, false, -1, false, false, {1, 1, 1, 0}},
        {"answers 0", true, false, 0, false, true, {1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a file name of its own, so a library left loaded by one case cannot answer
        // for the next.
        const std::filesystem::path file = m_folder / (std::string(c.what) + ".dll");
        // Declared outside the branch because its counts are read after the query.
        std::optional<FakeGiftPlugInLibrary> plugIn;
        if (c.present) {
            plugIn.emplace(file, c.withoutExport);
            if (!c.withoutExport)
                plugIn->Script(c.answer, c.nullObject);
        }
        EXPECT_EQ(QueryGiftPlugIn(file), c.giftMode);
        // With no file or no export, the false result is all that is compared.
        if (plugIn && !c.withoutExport) {
            EXPECT_EQ(plugIn->Counts(), c.counts);
        }
    }
}

TEST_F(GiftPlugInTest, TheLibraryIsUnloadedRightAfterTheQuery)
{
    for (const bool withoutExport : {false, true}) {
        SCOPED_TRACE(withoutExport ? "no export" : "answers 0");
        const std::filesystem::path file = m_folder / (withoutExport ? "a.dll" : "b.dll");
        // A copy, so that no handle of the test keeps it loaded.
        {
            FakeGiftPlugInLibrary copy(file, withoutExport);
        }
        // If the library were still loaded here, the check after the query would say nothing about
        // the query. The file itself outlives the helper, as the query of b.dll needs it.
        ASSERT_FALSE(IsLoaded(file));
        EXPECT_EQ(QueryGiftPlugIn(file), !withoutExport);
        EXPECT_FALSE(IsLoaded(file));
    }
}

TEST_F(GiftPlugInTest, TheFileLiesInTheProgramFolderUnlessTheSettingsSayElse)
{
    const std::filesystem::path ini = m_folder / "daxClient.ini";
    EXPECT_EQ(GiftPlugInFile(m_folder, ini), m_folder / "DPlugActivex.dll");
    EXPECT_EQ(GiftPlugInFile("", ini), std::filesystem::path()) << "never the current folder";
    // The empty path that comes from an empty program folder counts as no plug-in.
    EXPECT_FALSE(QueryGiftPlugIn({}));
    std::ofstream(ini) << "[gift]\nplugin=plug/libgift.so\n";
    // A relative setting is joined to the program folder, while an absolute one, as below, stands
    // by itself.
    EXPECT_EQ(GiftPlugInFile(m_folder, ini), m_folder / "plug/libgift.so");
    // Opening the stream empties the file, so this setting replaces the earlier one.
    std::ofstream(ini) << "[gift]\nplugin=/opt/gift/libgift.so\n";
    EXPECT_EQ(GiftPlugInFile(m_folder, ini), std::filesystem::path("/opt/gift/libgift.so"));
}

TEST_F(GiftPlugInTest, GiftModeHidesTheWaybillAndPackageWorkspacesAndPelkPlugTheTradeOne)
{
    struct Case {
        const char* what;
        bool giftMode;
        int pelkPlug;
        int before[3]; // waybill, package, trade workspace keys
        int after[3];
    };
    // Just a 1 is turned into 0, so an explicit 2 survives. Gift mode acts on the first two keys
    // and m_pelkPlug on the third, each without needing the other.
    const Case cases[] = {
        {"gift mode: 1 becomes 0", true, 0, {1, 1, 1}, {0, 0, 1}},
        {"gift mode keeps an explicit 2 and a 0", true, 0, {2, 0, 1}, {2, 0, 1}},
        {"no gift mode touches nothing", false, 0, {1, 1, 1}, {1, 1, 1}},
        {"pelkplug without gift mode", false, 1, {1, 1, 1}, {1, 1, 0}},
        {"pelkplug and gift mode", true, 1, {1, 1, 1}, {0, 0, 0}},
        {"pelkplug keeps an explicit 2", true, 1, {1, 2, 2}, {0, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SystemSettings settings;
        settings.m_pelkPlug = c.pelkPlug;
        settings.m_showWaybillWorkspace = c.before[0];
        settings.m_showPackageWorkspace = c.before[1];
        settings.m_showTradeWorkspace = c.before[2];
        ApplyGiftModeSettings(settings, c.giftMode);
        EXPECT_EQ(settings.m_showWaybillWorkspace, c.after[0]);
        EXPECT_EQ(settings.m_showPackageWorkspace, c.after[1]);
        EXPECT_EQ(settings.m_showTradeWorkspace, c.after[2]);
        EXPECT_EQ(settings.m_pelkPlug, c.pelkPlug);
    }
}

} // namespace
} // namespace daxtest
