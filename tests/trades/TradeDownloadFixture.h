/*
 * Runs the real trade downloader against a simulated platform and records what it reports. Setup
 * builds the trade world on the relay, then the downloader with one sink in both reporting roles,
 * a stop event and a clock the test controls. A test puts trades into the world, starts a download
 * and compares recorded lines, sent calls and database rows. The recorder locks one mutex around
 * its shared state, since reports may come from several threads.
 */
#pragma once

// The trade download engine against the loopback relay's trade world: a
// fresh encrypted trade database, the shop "店铺" signed as the relay
// expects, a fixed platform clock, and a sink that records every line,
// status text and progress call from whichever thread they come.

#include "common/TextConversion.h"
#include "db/UserTradeDB.h"
#include "tests/fakes/FakeTradeAnswers.h"
#include "tests/fakes/FakeTradeWorld.h"
#include "tests/net/PlatformCallTestSupport.h"
#include "trades/TradeDownloader.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace daxtest {

class RecordingDownloadSink : public IJobSink, public IJobProgress {
public:
    struct Line {
        LogSeverity severity;
        std::wstring text;
    };
    void Log(LogSeverity severity, std::wstring text) override
    {
        std::lock_guard lock(m_mutex);
        m_lines.push_back({severity, std::move(text)});
    }
    void SetStatus(int, std::wstring text) override
    {
        std::lock_guard lock(m_mutex);
        m_status.push_back(std::move(text));
    }
    void SetProgressRange(int upper) override
    {
        std::lock_guard lock(m_mutex);
        m_ranges.push_back(upper);
    }
    // Absolute positions are not recorded; tests see progress only through ranges and steps.
    void SetProgressPos(int) override {}
    void StepProgress() override
    {
        std::lock_guard lock(m_mutex);
        ++m_steps;
    }

    // The lists are returned as copies made under the lock, so a test can walk through them while
    // another thread is still reporting.
    std::vector<Line> Lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    std::vector<std::wstring> Status() const
    {
        std::lock_guard lock(m_mutex);
        return m_status;
    }
    std::vector<int> Ranges() const
    {
        std::lock_guard lock(m_mutex);
        return m_ranges;
    }
    int Steps() const
    {
        std::lock_guard lock(m_mutex);
        return m_steps;
    }
    /// The number of lines containing the text.
    int Count(const std::wstring& part) const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& l) {
            return l.text.find(part) != std::wstring::npos;
        }));
    }
    // Severity and text must match in the same line; an error elsewhere together with the text in
    // a normal line does not count.
    bool HasErrorWith(const std::wstring& part) const
    {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line& l) {
            return l.severity == LogSeverity::Error && l.text.find(part) != std::wstring::npos;
        });
    }

private:
    // Mutable because the const readers have to lock it too.
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
    std::vector<std::wstring> m_status;
    std::vector<int> m_ranges;
    int m_steps = 0;
};

/// Thursday 2024-03-07 15:00:00, local time.
inline TimeValue DownloadNow()
{
    return ParseDateTimeToTime(L"2024-03-07 15:00:00");
}

class TradeDownloadTest : public PlatformCallTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the world and the downloader are built from its relay
        // and context.
        PlatformCallTest::SetUp();
        m_world = std::make_unique<daxfake::FakeTradeWorld>(m_relay, WideToUtf8A(kShop));
        // The clock reads m_now at each call, so a test can move the time by assigning it, without
        // building a new downloader.
        m_downloader = std::make_unique<CTradeDownloader>(m_sink, m_sink, m_stop, m_context,
                                                          [this] { return m_now; });
    }
    void TearDown() override
    {
        // The downloader is destroyed before the database is closed and the base class takes down
        // what it was built on.
        m_downloader.reset();
        m_db.close();
        PlatformCallTest::TearDown();
    }

    /// A trade created (and modified) `created`, with `orders` sub-orders.
    daxfake::WorldTrade Trade(const std::string& tid, const std::string& created, int orders = 1)
    {
        // Modified equals created, as for a trade nobody has touched; a later change has to be
        // made through the world.
        daxfake::WorldTrade trade;
        trade.tid = tid;
        trade.created = created;
        trade.modified = created;
        trade.orders = orders;
        return trade;
    }
    /// The list calls in order as "method start end page".
    std::vector<std::string> ListCalls(const std::string& method)
    {
        std::vector<std::string> calls;
        // The sold list is asked by creation time, other lists by modification time, and the
        // parameter names differ accordingly. Each entry reads "start end page size", with "-" for
        // the page when none was sent.
        const bool sold = method == "taobao.trades.sold.get";
        for (const auto& params : Sent(method))
            calls.push_back(params.at(sold ? "start_created" : "start_modified") + " " +
                            params.at(sold ? "end_created" : "end_modified") + " " +
                            (params.count("page_no") ? params.at("page_no") : "-") + " " +
                            params.at("page_size"));
        return calls;
    }

public:
    /// A trigger makes the database refuse inserting that trade.
    void RefuseInsertOf(const std::string& tid)
    {
        // The tid becomes part of the trigger's name, so it may hold only letters, digits and
        // underscores, and a second call for the same tid would clash. In SQLite, abort undoes the
        // failing insert but keeps earlier changes of the same transaction.
        m_db.execDML(("create trigger refuse_" + tid + " before insert on trade when new.tid='" +
                      tid + "' begin select raise(abort,'refused'); end;")
                         .c_str());
    }
    ManualResetEvent m_stop;

protected:
    std::wstring StoredDownloadTime() { return m_db.GetLastTopDownloadTime(kShop); }
    void StoreDownloadTime(const std::wstring& text) { m_db.SetUserConfig(kShop, 1, text, 1); }
    int TradeRows() { return m_db.execScalar("select count(*) from trade;"); }
    int OrderRows() { return m_db.execScalar("select count(*) from tradeorder;"); }
    std::vector<std::string> StoredTids() { return Rows("select tid from trade order by tid;"); }

    // Starts at the fixed time, so the time windows a download asks for do not depend on the day
    // the test runs.
    TimeValue m_now = DownloadNow();
    RecordingDownloadSink m_sink;
    std::unique_ptr<daxfake::FakeTradeWorld> m_world;
    std::unique_ptr<CTradeDownloader> m_downloader;
};

} // namespace daxtest
