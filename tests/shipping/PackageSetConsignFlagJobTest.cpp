/*
 * Checks the job that marks packages as consigned without sending anything: it sets is_consign and
 * leaves the trades, the operation log and the relay alone. The tests compare log lines, result
 * and stored flags. A stop or a failed write makes the run return 0, while packages marked in the
 * same run keep their mark.
 */
#include "shipping/PackageSetConsignFlagJob.h"

#include "shipping/PackageFilter.h"
#include "tests/shipping/PackageJobFixture.h"

using namespace daxtest;

namespace {

class PackageSetConsignFlagJobTest : public PackageJobTest {
protected:
    int Run(const std::wstring& filter = L"")
    {
        CPackageSetConsignFlagJob job(m_sink, m_stop, m_context);
        return job.RunJob(filter);
    }
};

} // namespace

TEST_F(PackageSetConsignFlagJobTest, MarkingTwiceChangesNothingTheSecondTime)
{
    AddTrade(L"100", {{L"a1"}}, 1);
    AddPackage({1, {{L"100", L"a1"}}});
    AddPackage({2, {{L"200", L"b1"}}, 0, 1});

    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(m_sink.lines,
              (std::vector<std::wstring>{
                  L"开始包裹发货",
                  L"序号：1\t包裹号:P1\t买家旺旺:买家1\t交易数:1 订单数:1\t执行发货标志修改",
                  L"完成包裹发货",
              }))
        << "a removed package is not selected";
    const auto after = Rows("select is_consign,consign_time from packageinfo order by id");
    // consign_time stays empty on the marked package, as only the flag is written.
    EXPECT_EQ(after, (std::vector<std::string>{"1|", "0|"}));

    m_sink = {};
    // A package that is already marked is no failure, so the second run returns 1 as well.
    EXPECT_EQ(Run(SinglePackageFilter(1)), 1);
    EXPECT_EQ(m_sink.lines[1], L"序号：1\t包裹号:P1\t买家旺旺:买家1\t交易数:1 订单数:1"
                               L"\t该包裹已发货，不再执行发货状态修改");
    EXPECT_EQ(Rows("select is_consign,consign_time from packageinfo order by id"), after);
    EXPECT_EQ(Rows("select status from tradeorder"),
              (std::vector<std::string>{"WAIT_SELLER_SEND_GOODS"}));
    EXPECT_EQ(Scalar("select count(*) from oper_log"), 0);
    EXPECT_TRUE(m_relay.Calls().empty()) << "nothing is sent";
}

TEST_F(PackageSetConsignFlagJobTest, StopAndFailedWritesLeaveTheWindowOpen)
{
    for (int id = 1; id <= 3; ++id)
        AddPackage({id, {{std::to_wstring(id * 100), L"x" + std::to_wstring(id)}}});
    // Fails the write for package 2 only; the mark on package 3 then proves that the run goes on.
    Exec(L"create trigger refuse before update on packageinfo when new.id=2 "
         L"begin select raise(abort,'refused'); end;");

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(m_sink.ErrorLines(),
              (std::vector<std::wstring>{
                  L"序号：2\t包裹号:P2\t买家旺旺:买家2\t交易数:1 订单数:1\t发货标志修改失败"}));
    EXPECT_EQ(Rows("select is_consign from packageinfo order by id"),
              (std::vector<std::string>{"1", "0", "1"}));

    // Without the trigger and the old marks, the stop is the only reason left for a result of 0.
    Exec(L"drop trigger refuse;");
    Exec(L"update packageinfo set is_consign=0;");
    m_sink = {};
    m_sink.onLine = [this](const std::wstring& line) {
        if (line.ends_with(L"\t执行发货标志修改"))
            m_stop.Set();
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(m_sink.lines.back(), L"退出包裹发货");
    EXPECT_EQ(Scalar("select count(*) from packageinfo where is_consign=1"), 1);
}
