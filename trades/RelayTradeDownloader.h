#pragma once

// CRelayTradeDownloader: the download of the shops' changed trades from the
// vendor's trade relay ("dax.jdptbtrades*", request kind 11) instead of the
// platform's list calls. The relay answers, per trade, the platform's full
// details as stored text; each page of 80 is written with its sub-orders in
// one transaction. The shop's relay download time (userconfig key 2) moves
// to the newest "jdp_modified" of the pages committed, so a page that could
// not be fetched or written is asked for again by the next run; a change
// time that is no date-time text or lies past the local clock (beyond
// kRelayClockAllowanceSeconds) is logged and never taken. Runs on the output
// window's worker.

#include "common/JsonItemRef.h"
#include "common/TimeTexts.h"
#include "trades/TradeOperationRun.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr const wchar_t* kRelayDownloadTitle = L"下载RDS订单信息";
/// A shop never downloaded from the relay starts this long before now (90 days).
inline constexpr int64_t kRelayFirstStartSeconds = 7776000;
/// The userconfig key of the shop's relay download time.
inline constexpr int kRelayDownloadTimeKey = 2;
/// How far past the local clock a relay change time may lie and still start
/// the next download: a clock a little behind the relay's is no bad answer.
inline constexpr int64_t kRelayClockAllowanceSeconds = 600;

class CRelayTradeDownloader {
public:
    CRelayTradeDownloader(const TradeOperationRun& run, std::function<TimeValue()> now);

    /// Every shop with the run's first and last lines. Returns 0 (the
    /// window stays open).
    int RunShops(const std::vector<std::wstring>& shops);
    /// The shop's trades changed since start: 1 when the pages were walked
    /// (also after a failed page), 0 after a failed count, a failed write, a
    /// refused trade or a stop.
    int DownloadShop(const std::wstring& nick, const std::wstring& start);
    /// Stores the elements of one relay page in one transaction; false when
    /// the database refused it or a stored trade could not be looked up
    /// (nothing of the page is stored then).
    bool SaveRelayTrades(const std::wstring& nick, const JsonItemRef& trades);

    /// The newest relay change time of the committed pages of the current shop.
    const std::wstring& NewestModified() const { return m_newestModified; }

private:
    const TradeOperationRun& m_run;
    std::function<TimeValue()> m_now;
    std::wstring m_newestModified;
    /// A relayed trade was refused this run: the stored time stays before it.
    bool m_refusedTrade = false;
};
