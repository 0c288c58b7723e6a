#pragma once

// The statement of the stock list for a search record: the list's columns
// from shortitem (on-sale and warehouse panes) or localshortitem (local
// pane), the pane's condition, newest local change first.

#include "common/TimeTexts.h"
#include "goods/GoodsSearchParam.h"

#include <string>

/// The 34 columns the stock list reads, in the order its rows are read.
extern const wchar_t* const kStockListColumns;

/// The condition of the record (starting with a blank), or empty for all
/// rows. now is the time the upload history counts back from.
std::wstring BuildStockListCondition(const GoodsSearchParam& record, TimeValue now);

/// The whole select statement.
std::wstring BuildStockListSql(const GoodsSearchParam& record, TimeValue now);

/// "seller_cids lists the shop category": whole comma-separated ids only, so
/// 12 does not match 112 or 120.
std::wstring SellerCidsContain(int shopCategoryId);
