#pragma once

// What a search pane's controls hold, and the search record made from it.
// The panes read their controls into a SearchOptionForm; filling the record
// is the same code for both workspaces and needs no window.

#include "common/SearchParams.h"
#include "common/TimeTexts.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct SearchOptionForm {
    /// The shop list in order: nick and tick.
    std::vector<std::pair<std::wstring, bool>> shops;
    /// Item data of the combos' selections; 0 when a combo has none.
    int tradeStatus = 0;
    int printState = 0; ///< waybill-printing pane only
    int refund = 0;
    int sellerFlag = 0;
    int areaSet = 0; ///< 0 all provinces, -1 "自定义收货省份", else a set id
    int buyerMessage = 0;
    int sortOrder = 0;
    int timeColumn = 0;
    std::wstring fromDate, fromTime, toDate, toTime;
    std::wstring pageNo, pageSize; ///< the edits' texts
    bool byTrade = true;           ///< trade pane: "按订单显示" (else "按商品显示")
    bool showHidden = false;       ///< trade pane: "显示隐藏的订单"
};

struct AreaSetStatesRead;
/// Reads a set's states text by id (the system database in the program).
using AreaSetStatesReader = std::function<AreaSetStatesRead(int id)>;

/// Fill every field of the record but kind and condition. False, with the
/// record unsent, when a chosen set's provinces could not be read: searching
/// without them would list every province.
bool BuildSearchParam(const SearchOptionForm& form, const AreaSetStatesReader& readStates,
                      PrintExpressSearchParam& param);
bool BuildSearchParam(const SearchOptionForm& form, const AreaSetStatesReader& readStates,
                      TradeSearchParam& param);

/// A page edit's text read as its leading decimal digits; 0 when there are
/// none, the largest int when they say more.
int LeadingNumber(const std::wstring& text);

/// Ids of the preset radios.
enum SearchPreset { kPresetToday = 1033, kPresetWeek = 1034, kPresetMonth = 1035 };
/// The preset's from and to dates ("%04d-%02d-%02d") as of `now`, local time.
/// "近1个月" reaches 30 days back, 31 on the 31st of a month.
std::pair<std::wstring, std::wstring> PresetDates(int preset, TimeValue now);
