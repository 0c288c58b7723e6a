#pragma once

// What the range download dialog offers: the trade statuses with the values
// sent for them, the creation-time presets and the query they make, and the
// shops it can download. No windows.

#include "common/AppUserList.h"
#include "common/TimeTexts.h"
#include "net/TradeListCalls.h"

#include <string>
#include <vector>

struct TradeStatusChoice {
    const wchar_t* text;
    const wchar_t* value; ///< sent as "status"; empty: none sent
};

/// The status box's entries in order.
const std::vector<TradeStatusChoice>& DownloadStatusChoices();
/// "买家已付款，等待卖家发货", selected at start.
inline constexpr int kDefaultStatusChoice = 2;

/// The creation-time presets, in the order of their radio buttons.
enum class RangePreset {
    Today,
    Last24Hours,
    LastThreeDays,
    LastSevenDays,
    LastHalfMonth,
    LastMonth,
    LastThreeMonths,
    Custom,
};
inline constexpr int kRangePresetCount = 8;

const wchar_t* RangePresetText(RangePreset preset);
/// The start of a preset other than Custom: local midnight of now's date
/// for Today, else now minus the preset's length.
std::wstring RangePresetStart(RangePreset preset, TimeValue now);

/// The list query of a range download: the chosen status (index into
/// DownloadStatusChoices; out of range sends none), start, end and the
/// trade types.
TradeListQuery MakeRangeQuery(int statusChoice, const std::wstring& start, const std::wstring& end);
