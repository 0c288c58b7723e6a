#pragma once

// The gift search panes without their windows: the express and gift
// dictionaries of the gift database, the receiver provinces of an area set,
// the record made from what the search form's controls hold, the records of
// its four shortcut links and the lookup lists of pasted waybill or order
// numbers. No window; any thread.

#include "common/KeyValueText.h"
#include "db/UserDB.h"
#include "goods/GiftSearchParam.h"
#include "search/SearchOptionForm.h"

#include <string>
#include <string_view>

/// The userconfig rows of the dictionaries (username, userkey); a row counts
/// only when its ivalue equals its userkey.
inline constexpr const wchar_t* kGiftExpressDictName = L"giftexpressdict";
inline constexpr int kGiftExpressDictKey = 4;
inline constexpr const wchar_t* kGiftGoodsDictName = L"giftgoodsdict";
inline constexpr int kGiftGoodsDictKey = 5;

/// Code → name of the dictionary row, in the map's order; empty when the row
/// is missing, its ivalue is another or its value holds no pair.
StringMap ReadGiftDictionary(CUserDB& db, std::wstring_view username, int userkey);

/// The receiver provinces of an area set's states text as an IN list: every
/// name as a literal, then each name with "省" after its first character
/// once more without "省", then "北京市", "天津市", "重庆市" and "上海市" for
/// the municipalities the text names. Empty when the text has no name.
std::wstring GiftProvincesText(const std::wstring& states);

/// Pasted numbers, one a line, as an IN list: carriage returns removed,
/// empty lines dropped, every other line (spaces and all) one literal.
/// Empty when no line is left.
std::wstring BuildGiftLookupList(std::wstring_view text);

/// The pane's page fields: the leading digits of the text; 0 or no digits
/// take the pane's defaults, page 1 of kGiftSearchDefaultPageSize rows (a
/// limit of 0 would list nothing).
int GiftPageNumber(const std::wstring& text);
int GiftPageSize(const std::wstring& text);

/// What the search form's controls hold.
struct GiftSearchForm {
    /// Codes of the chosen express and gift; empty for "全部快递" / "全部礼品".
    std::wstring expressCode, goodsCode;
    /// Item data of the combos' selections; 0 when a combo has none.
    int consignStatus = 0;
    int areaSet = 0; ///< 0 all provinces, -1 "自定义收货省份", else a set id
    int sort = 0;
    int timeBasis = 0;
    std::wstring fromDate, fromTime, toDate, toTime;
    std::wstring pageNo, pageSize; ///< the edits' texts
};

/// Fills every field of the record but the lookup kind and list. False, with
/// the record unsent, when the chosen set's provinces could not be read:
/// searching without them would list every province. A set deleted or
/// without provinces gives no province condition.
bool BuildGiftSearchParam(const GiftSearchForm& form, const AreaSetStatesReader& readStates,
                          GiftSearchParam& param);

/// The shortcut links of the form: 1 "发货失败的订单", 2 "发货成功的订单",
/// 3 "今天发货的快递单", 4 "三天内发货的快递单".
inline constexpr int kGiftShortcutLinkCount = 4;
/// The default search of `pageSize` rows with link `id`'s condition, dates
/// as of the clock; the default search alone for an unknown id.
GiftSearchParam GiftShortcutSearchParam(int id, int pageSize);

/// The search of a lookup pane: the default search of `kind`
/// (GiftLookupKind::Waybills or Orders) over the list, with no page limit.
GiftSearchParam GiftLookupSearchParam(int kind, std::wstring lookupList, int pageSize);
