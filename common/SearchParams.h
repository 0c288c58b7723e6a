#pragma once

// The search records a pane sends to its workspace with the search message
// (WindowMessage::SearchRecord, sent, never posted: the record lives in the
// sender's scope for the call only). The list frame turns it into the tail
// of its SQL statement; codes outside the listed values add no condition.

#include <cstdint>
#include <string>

/// `kind` values with one of the top four bits set apply `condition`.
inline constexpr uint32_t kSearchKindConditionMask = 0xF0000000u;
inline constexpr uint32_t kSearchKindCustomQuery = 0xF0000000u;

/// One search over the grouped sub-order list of the waybill-printing workspace.
struct PrintExpressSearchParam {
    int kind = 0;         ///< 2/3 ordernum 1/>1, 4/5 num_count 1/>1, top bits: condition
    std::wstring shops;   ///< quoted seller nicks, comma-separated; empty = every shop
    int status = 0;       ///< 1, 2, 4, 6: the sub-order's status
    int printState = 0;   ///< 1..10: waybill / delivery note printed, package membership
    int refund = 0;       ///< 1 has a refund, 2 none
    int flag = 0;         ///< 1..5 that seller flag, 100 any, 101 none
    std::wstring states;  ///< quoted receiver provinces; empty = all
    int buyerMessage = 0; ///< 1 has a buyer message, 2 none
    int sortOrder = 0;    ///< 0 descending, 1 ascending, other: no ordering
    int timeColumn = 0;   ///< 1 created, 3 modified, 4/5 print times, 6 consign, else pay_time
    std::wstring timeFrom;
    std::wstring timeTo;
    int pageNo = 0;
    int pageSize = 0;
    std::wstring condition; ///< over sub-order `a` and trade `b`
};

/// One search over the trade list or the sub-order list of the trade workspace.
struct TradeSearchParam {
    int kind = 0;
    int view = 0; ///< 1 the sub-order list, else the trade list
    std::wstring shops;
    int status = 0; ///< 1..14, see the trade list's conditions
    int refund = 0;
    int flag = 0;
    std::wstring states;
    int showHidden = 0; ///< trade list: non-zero includes hidden trades
    int buyerMessage = 0;
    int sortOrder = 0;
    int timeColumn = 0; ///< 1 created, 3 modified, 6 consign_time, else pay_time
    std::wstring timeFrom;
    std::wstring timeTo;
    int pageNo = 0;
    int pageSize = 0;
    std::wstring condition; ///< trade list only
};

/// One search over the package list or the batch list of the package workspace.
struct PackageSearchParam {
    int kind = 0;
    int view = 0;                ///< 1 the batch list, else the package list
    std::wstring expressName;    ///< empty = any express company
    int consignState = 0;        ///< 1 shipped, 2 not shipped
    int waybillPrintState = 0;   ///< 1 waybill printed, 2 not printed
    int invoicePrintState = 0;   ///< 3 delivery note printed, 4 not printed
    std::wstring receiverStates; ///< quoted receiver provinces; package list only
    int sortOrder = 0;           ///< 0 descending, 1 ascending, other: no ordering
    int timeColumn = 0;          ///< 1 batch created, 4/5 print times, 6 consign; other: none
    std::wstring timeFrom;
    std::wstring timeTo;
    int pageNo = 0;
    int pageSize = 0;
};
