/*
 * Checks two platform calls against a scripted relay: TopTimeGet, which turns the platform's time
 * into an offset in seconds from the local clock, and SyncAreas, which refills the areas table
 * when it holds no provinces. Tests script an answer in m_relay, make the call with the fixture's
 * client and credentials, and then look at the result code, the stored values and the requests
 * received. A fixed clock makes the offsets exact, and each area test works on a database in its
 * own temporary folder.
 */
#include "net/TimeAndAreaCalls.h"

#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/SystemDB.h"
#include "net/AccountCalls.h"
#include "net/PlatformTime.h"
#include "platform/SystemSettings.h"
#include "tests/fakes/AccountRelayAnswers.h"
#include "tests/net/PlatformCallFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <gtest/gtest.h>

using daxfake::FakeArea;
using daxfake::FakePlatformRelay;

namespace {

using daxtest::kFixedNow;

class TopTimeGetTest : public daxtest::PlatformCallFixture {
protected:
    // Holds the clock at kFixedNow for the whole test. With a running clock the expected offsets
    // could be a second out.
    daxtest::FixedClockScope m_clock;
};

// The platform's areas: the country (id 1), then provinces under it, then
// cities under the provinces.
std::vector<FakeArea> AreaList(int count)
{
    std::vector<FakeArea> areas;
    for (int id = 1; id <= count; ++id) {
        // Ids 2 to 35 are the 34 provinces. Later ids get a parent between 2 and 34: id 41 gives
        // 41 % 33 = 8 and so parent 10. No city has parent 1, which lets a test count provinces by
        // parent.
        const long long parent = id == 1 ? 0 : id <= 35 ? 1 : 2 + id % 33;
        const int type = id == 1 ? 1 : id <= 35 ? 2 : 3;
        areas.push_back(
            {id, type, "区域" + std::to_string(id), parent, std::to_string(100000 + id)});
    }
    return areas;
}

class SyncAreasTest : public daxtest::PlatformCallFixture {
protected:
    SyncAreasTest() : m_folder(daxtest::MakeTempDir("areas"))
    {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_EQ(OpenSystemDatabase(m_db, Utf8ToWide((m_folder / "daxsystem.db").string())), 1);
    }
    ~SyncAreasTest() override
    {
        // The database is closed first because Windows does not delete a file that is still open.
        m_db.close();
        std::filesystem::remove_all(m_folder);
    }

    // The default condition "1" is true for each row, so Rows() counts the whole table.
    int Rows(const std::string& where = "1")
    {
        return m_db.GetTable("select count(*) from areas where " + where + ";").getIntField(0);
    }
    // Makes the insert of one area id fail, as a full disk would.
    void FailInsertOf(int areaId)
    {
        // In SQLite, abort undoes the failing statement but leaves the surrounding transaction
        // open, so taking back earlier rows is left to SyncAreas.
        m_db.ExecDML("create trigger refuse before insert on areas when new.area_id = " +
                     std::to_string(areaId) + " begin select raise(abort, 'refused'); end;");
    }

    std::filesystem::path m_folder;
    CSystemDB m_db;
};

} // namespace

TEST_F(TopTimeGetTest, OffsetIsPlatformTimeMinusLocalTime)
{
    // A time that cannot be read is not an error: the call succeeds and the offset becomes 0. The
    // last text has 17 characters, so it passes the length limit and fails on its content instead.
    const struct {
        const char* note;
        std::wstring time;
        int32_t offset;
    } cases[] = {
        {"platform 30 seconds ahead", FormatTime(kFixedNow + 30), 30},
        {"platform an hour behind", FormatTime(kFixedNow - 3600), -3600},
        {"same second", FormatTime(kFixedNow), 0},
        {"date only: shorter than 16 characters", L"2024-03-05", 0},
        {"empty", L"", 0},
        {"no date in a long text", L"not a time at all", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_relay.Script("taobao.time.get", {{daxfake::TimeGetAnswer(WideToUtf8A(row.time))}});
        // No case expects 12345, so a result of 0 shows that the call wrote the offset and did not
        // merely leave it alone.
        int32_t offset = 12345;
        EXPECT_EQ(TopTimeGet(&offset, m_client, m_list), kApiOk);
        EXPECT_EQ(offset, row.offset);
    }
    const auto call = m_relay.Calls().back();
    EXPECT_TRUE(call.signatureValid);
    EXPECT_EQ(call.params.at("method"), "taobao.time.get");
    EXPECT_EQ(call.params.at("app_key"), "main-key");
    // The request is signed for the application alone and carries no shop session.
    EXPECT_EQ(call.params.count("session"), 0u);
}

TEST_F(TopTimeGetTest, StampsFollowThePlatformClockOnceTheOffsetIsKept)
{
    m_relay.Script("taobao.time.get",
                   {{daxfake::TimeGetAnswer(WideToUtf8A(FormatTime(kFixedNow + 30)))}});
    int32_t offset = 0;
    ASSERT_EQ(TopTimeGet(&offset, m_client, m_list), kApiOk);
    // g_Settings is shared by the whole process, so the old offset is put back at the end. The
    // check in between is an EXPECT, which lets the restoring line run even when it fails.
    const int32_t saved = g_Settings.m_platformClockOffset;
    g_Settings.m_platformClockOffset = offset;
    EXPECT_EQ(PlatformTimeText(), FormatTime(kFixedNow + 30));
    g_Settings.m_platformClockOffset = saved;
}

TEST_F(TopTimeGetTest, FailureLeavesTheOffset)
{
    m_relay.Script("taobao.time.get",
                   {{FakePlatformRelay::ErrorAnswer(11, "Insufficient ISV permissions")}});
    int32_t offset = 77;
    EXPECT_EQ(TopTimeGet(&offset, m_client, m_list), kApiError);
    EXPECT_EQ(offset, 77);
    EXPECT_NE(g_AccountErrorText.Get().find(L"Insufficient ISV permissions"), std::wstring::npos);

    // Without the program's own credential nothing is sent.
    CCredentialList noApplication;
    EXPECT_EQ(TopTimeGet(&offset, m_client, noApplication), kApiNoLoginData);
    EXPECT_EQ(offset, 77);
    EXPECT_EQ(m_relay.CallCount("taobao.time.get"), 1);
}

TEST_F(SyncAreasTest, EmptyTableIsRebuiltFromThePlatform)
{
    // The stale row has type 3, a city. Without a row of type 2 the table still counts as lacking
    // provinces, so the sync goes ahead and has to delete this row.
    m_db.ExecDML("insert into areas values (990, 3, 'stale', 5, '');");
    std::vector<FakeArea> areas = AreaList(450);
    // Ids start at 1, so index 40 is area 41, the one read back below.
    areas[40].name = "O'Brien \"县\""; // apostrophes doubled, never removed
    m_relay.Script("taobao.areas.get", {{daxfake::AreasGetAnswer(areas)}});

    EXPECT_EQ(SyncAreas(m_client, m_db, m_list), kApiOk);
    EXPECT_EQ(Rows(), 450);
    EXPECT_EQ(Rows("area_id = 990"), 0);
    EXPECT_EQ(Rows("parent_id = 1"), 34);
    CppSQLite3Table row =
        m_db.GetTable("select area_id,area_type,area_name,parent_id,zip from areas where "
                      "area_id = 41;");
    ASSERT_EQ(row.numRows(), 1);
    EXPECT_STREQ(row.getStringField(1), "3");
    EXPECT_STREQ(row.getStringField(2), "O'Brien \"县\"");
    EXPECT_STREQ(row.getStringField(3), std::to_string(2 + 41 % 33).c_str());
    EXPECT_STREQ(row.getStringField(4), "100041");

    const auto call = OnlyCall();
    EXPECT_EQ(call.params.at("method"), "taobao.areas.get");
    EXPECT_EQ(call.params.at("app_key"), "main-key");
    EXPECT_EQ(call.params.at("fields"), "id,type,name,parent_id,zip");

    // Provinces are there now: the next start sends nothing.
    EXPECT_EQ(SyncAreas(m_client, m_db, m_list), kApiOk);
    EXPECT_EQ(m_relay.CallCount("taobao.areas.get"), 1);
}

TEST_F(SyncAreasTest, AreasAreWrittenInBatchesOfTwoHundredAndNeverLeftInPart)
{
    // Of 450 areas the batches hold ids 1 to 200, 201 to 400 and 401 to 450. The stale row is
    // deleted together with the first batch: if that batch fails, both are undone and the row
    // survives. If a later one fails, the batches already written are removed as well, and the
    // table ends up empty, ready for a new attempt.
    const struct {
        const char* note;
        int failingId;
        int rowsAfter; // stale row included
        int staleRows;
    } cases[] = {
        {"the third batch fails: the first two are taken out", 401, 0, 0},
        {"the second batch fails: the first is taken out", 399, 0, 0},
        {"the first batch fails: the delete is undone too", 200, 1, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_db.ExecDML("delete from areas;");
        // FailInsertOf creates a trigger of the same name in each round, which SQLite refuses
        // while the old one exists.
        m_db.ExecDML("drop trigger if exists refuse;");
        m_db.ExecDML("insert into areas values (990, 3, 'stale', 5, '');");
        FailInsertOf(row.failingId);
        m_relay.Script("taobao.areas.get", {{daxfake::AreasGetAnswer(AreaList(450))}});
        EXPECT_EQ(SyncAreas(m_client, m_db, m_list), kApiCancelled);
        EXPECT_EQ(Rows(), row.rowsAfter);
        EXPECT_EQ(Rows("area_id = 990"), row.staleRows);
        // A transaction left open would also swallow the clean-up statements of the next round.
        EXPECT_FALSE(m_db.inTransaction());
    }
}

TEST_F(SyncAreasTest, UnusableAnswersLeaveTheTable)
{
    m_db.ExecDML("insert into areas values (990, 3, 'stale', 5, '');");
    // In each case the answer is rejected before anything is deleted, so the stale row is still
    // there. As it is not a province, it does not keep the next round from sending its request.
    const struct {
        const char* note;
        std::string answer;
        ApiResult result;
    } cases[] = {
        {"platform error", FakePlatformRelay::ErrorAnswer(11, "Insufficient ISV permissions"),
         kApiError},
        {"no area list", R"({"areas_get_response":{"request_id":"a"}})", kApiBadAnswer},
        {"empty area list", daxfake::AreasGetAnswer({}), kApiBadAnswer},
        {"area not a list", R"({"areas_get_response":{"areas":{"area":{"id":1}}}})", kApiBadAnswer},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_relay.Script("taobao.areas.get", {{row.answer}});
        EXPECT_EQ(SyncAreas(m_client, m_db, m_list), row.result);
        EXPECT_EQ(Rows(), 1);
    }
}

TEST_F(SyncAreasTest, ExistingProvincesSendNothing)
{
    // One row of type 2 is enough to skip the sync, however incomplete the table is otherwise.
    m_db.ExecDML("insert into areas values (110000, 2, '北京', 1, '100000');");
    EXPECT_EQ(SyncAreas(m_client, m_db, m_list), kApiOk);
    EXPECT_TRUE(m_relay.Calls().empty());
    EXPECT_EQ(Rows(), 1);
}
