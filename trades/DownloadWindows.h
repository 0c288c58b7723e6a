#pragma once

// The time arithmetic of the trade downloads: which list a shop's stored
// download time leads to, whether a stored text is a date-time at all, and
// how a time range is cut into windows that end at local midnight.

#include "common/TimeTexts.h"

#include <cstdint>
#include <string>

/// The recent paid trades are listed from this long ago.
inline constexpr int64_t kRecentTradeSeconds = 604800;
/// A stored time older than this (read as unsigned 32 bits) lists recent trades instead.
inline constexpr uint32_t kIncrementMaxAgeSeconds = 2505600;
/// A complete run stores now minus this, so trades changed meanwhile come again.
inline constexpr int64_t kStoredTimeLeadSeconds = 120;

enum class TradeDownloadPath {
    Sold,      ///< trades created since the start, paid and waiting to be sent
    Increment, ///< every trade modified since the start
};

struct TradeDownloadChoice {
    TradeDownloadPath path = TradeDownloadPath::Sold;
    std::wstring start; ///< date-time text
};

/// True for "%d-%d-%d %d:%d:%d" with nothing after it and every field in its
/// calendar range (no rolling over of day 30 of February or hour 25).
bool IsDateTimeText(const std::wstring& text);

/// The path and start for a shop whose stored download time is `stored`:
/// none (or a text that is not a date-time) or one whose age read as an
/// unsigned 32-bit number exceeds 29 days lists the recent paid trades from
/// seven days ago; otherwise the changes since the stored time.
TradeDownloadChoice ChooseDownloadPath(const std::wstring& stored, TimeValue now);

/// The number of windows from a start whose next local midnight is
/// `nextBoundary` to `end`: one per midnight crossed plus one, at least one.
int32_t CountDownloadWindows(TimeValue nextBoundary, TimeValue end);
