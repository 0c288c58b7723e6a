#pragma once

// GiftSearchParam: one search of the gift list (the parcels of the gift
// database's package table). The panes of the gift history workspace fill
// it and send it with the search message (4015); the gift list turns it into
// its statement (BuildGiftQueryCondition, CGiftReportFrame::LoadRows). A
// plain value: copy it freely.

#include <string>

/// What a search looks for.
namespace GiftLookupKind {
/// The conditions of the record (state, goods, express, provinces, times, page).
inline constexpr int Condition = 0;
/// The waybill numbers of the lookup list, every state and time, no page.
inline constexpr int Waybills = 1291;
/// The order numbers (tids) of the lookup list, likewise.
inline constexpr int Orders = 1293;
} // namespace GiftLookupKind

/// The consignment states a condition search can ask for.
namespace GiftConsignFilter {
inline constexpr int Any = 0;
inline constexpr int Succeeded = 1;
inline constexpr int Failed = 2;
} // namespace GiftConsignFilter

/// The time column a condition search bounds and sorts by.
namespace GiftTimeBasis {
/// Submit time (column dbcreated); also what any other value means.
inline constexpr int Submitted = 1;
/// The platform order's creation time (column created).
inline constexpr int OrderCreated = 2;
} // namespace GiftTimeBasis

/// Sort directions; any other value leaves the rows unordered.
namespace GiftSortOrder {
inline constexpr int Descending = 0;
inline constexpr int Ascending = 1;
} // namespace GiftSortOrder

struct GiftSearchParam {
    int lookupKind = GiftLookupKind::Condition;
    /// The express chosen in the search pane; empty for every express.
    std::wstring expressCode;
    /// The gift goods chosen in the search pane; empty for every gift.
    std::wstring goodsCode;
    int consignStatus = GiftConsignFilter::Any;
    /// Receiver provinces as a comma-separated list of quoted names (each
    /// one an SQL text literal, as JoinWithQuotes writes them); empty for all.
    std::wstring provinces;
    int sort = GiftSortOrder::Descending;
    int timeBasis = GiftTimeBasis::Submitted;
    /// Lower and upper time bound: "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss";
    /// empty leaves that side open. Times compare as texts, so a bare start
    /// date includes its whole day.
    std::wstring start;
    std::wstring end;
    /// Page number counted from 1, and rows per page. A page size below 1
    /// reads as the pane's default (2000), a page below 1 as page 1.
    int page = 1;
    int pageSize = 0;
    /// Lookups: the contents of the IN list, each number an SQL text literal
    /// joined with ",".
    std::wstring lookupList;

    bool operator==(const GiftSearchParam&) const = default;
};

/// The search pane's page size, used where a record carries none.
inline constexpr int kGiftSearchDefaultPageSize = 2000;

/// The default search: a condition search of any state, newest submit time
/// first, page 1 of pageSize rows (the setting shortcutsearchpagesize, whose
/// own default is 50000). The workspace opens with it and every shortcut and
/// lookup starts from it.
inline GiftSearchParam DefaultGiftSearchParam(int pageSize)
{
    GiftSearchParam record;
    record.pageSize = pageSize;
    return record;
}
