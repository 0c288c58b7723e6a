#pragma once

// The statement of the gift list for a search: the 27 columns of the
// package table, then either a lookup of waybill or order numbers (every
// time and state, by receiver province, newest order first, no limit) or
// the conditions of the search with its order and page. Values enter as SQL
// text literals; list fields are re-quoted item by item.

#include "goods/GiftSearchParam.h"

#include <string>
#include <string_view>

/// The columns the gift list reads, in the order its rows are read.
extern const wchar_t* const kGiftReportSelectList;

/// The condition search's tail, in this order: consign state, gift goods,
/// express, provinces, start, end, order, " limit N", " offset M" from
/// page 2 on, ";". A page below 1 counts as page 1 and a page size below 1
/// as kGiftSearchDefaultPageSize, so a mistyped page never gives an empty
/// list.
std::wstring BuildGiftQueryCondition(const GiftSearchParam& search);

/// The tail of a lookup (kinds 1291 and 1293); empty for other kinds.
std::wstring BuildGiftLookupTail(const GiftSearchParam& search);

/// "select <columns> from package where 1=1" + the tail of the search's kind.
std::wstring BuildGiftListStatement(const GiftSearchParam& search);

/// A comma-separated list of SQL text literals rebuilt so that every item is
/// exactly one literal: a well-formed literal keeps its value, anything else
/// (a bare name, a broken quote) becomes the literal of its text. Commas
/// inside literals stay; empty items are dropped; blanks around items go.
std::wstring RequoteSqlLiteralList(std::wstring_view list);
