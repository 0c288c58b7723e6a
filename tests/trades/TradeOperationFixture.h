#pragma once

// The batch trade operations against the relay's trade world: trades are
// stored locally by the given-trade download (its own sink, so the tests'
// sink sees only the operation), and each operation runs with the window's
// stop event and the calls' cancel event of the fixture.

#include "tests/trades/TradeDownloadFixture.h"
#include "trades/GivenTradeDownloadJob.h"
#include "trades/TradeOperationRun.h"

namespace daxtest {

class TradeOperationTest : public TradeDownloadTest {
protected:
    TradeOperationRun Run() { return {m_sink, m_sink, m_windowStop, &m_stop, m_context}; }

    /// Puts the trade in the world with that memo and flag and stores it locally.
    void Store(const std::string& tid, const std::string& memo = "", int flag = 0)
    {
        daxfake::WorldTrade trade = Trade(tid, "2024-03-01 09:00:00");
        trade.status = "WAIT_BUYER_CONFIRM_GOODS";
        trade.sellerMemo = memo;
        trade.sellerFlag = flag;
        m_world->Put(trade);
        RecordingDownloadSink sink;
        CStopEvent stop;
        ASSERT_EQ(DownloadOneTrade(kShop, Utf8ToWide(tid), GivenTradeMode::InsertOrUpdate,
                                   {sink, sink, stop, &m_stop, m_context}),
                  1);
    }
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& line : m_sink.Lines())
            texts.push_back(line.text);
        return texts;
    }
    /// The lines written as errors (red).
    std::vector<std::wstring> ErrorTexts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& line : m_sink.Lines())
            if (line.severity == LogSeverity::Error)
                texts.push_back(line.text);
        return texts;
    }

    CStopEvent m_windowStop;
};

} // namespace daxtest
