#pragma once

// Turning the platform's full trade ("taobao.trade.fullinfo.get") into one
// TradeRecord and one CTBOrderItem per sub-order, as the trade database
// keeps them: protected receiver values decrypted unless the trade has an
// OAID (then the OAID goes into encrypt_receiver_address), the commission
// in receiver_zip, the promotions as readable text in discount_fee, the
// sub-orders summarised on the trade row, and each sub-order's tradeinfo set
// to the receiver key by which packages are grouped later.
//
// The fillers touch only their arguments (decryption keeps its own cache),
// so HTTP pool threads may parse several trades at once.

#include "common/JsonItemRef.h"
#include "db/TBOrderItem.h"
#include "db/TradeRecord.h"

#include <memory>
#include <string>
#include <vector>

using OrderItemList = std::vector<std::unique_ptr<CTBOrderItem>>;

/// Fills the record from the trade object and appends its sub-orders to
/// orders. Empty field lists mean every field. Returns 1; 0 when the
/// sub-orders' quantities add up beyond what num_count holds (num_count is
/// then left 0 and the record must not be stored).
int ParseFullTrade(const std::wstring& nick, const JsonItemRef& trade,
                   const std::wstring& tradeFields, const std::wstring& orderFields,
                   TradeRecord& record, OrderItemList& orders);

/// The trade's own fields (not the sub-order summaries). Returns 1.
int FillTradeFromJson(const std::wstring& nick, const JsonItemRef& trade,
                      const std::wstring& fields, TradeRecord& record);

/// One sub-order's fields from its order object. Returns 1.
int FillOrderFromJson(const std::wstring& nick, const JsonItemRef& order,
                      const std::wstring& fields, CTBOrderItem& item);

/// "name[discount];" per named promotion and "{满送}gift(count)," per gift.
std::wstring BuildPromotionText(const JsonItemRef& promotionDetails);

/// buyer nick, mobile and name joined by ",", then state, city, district,
/// town and address run together with their commas dropped, so the key
/// splits into exactly four parts when the first three hold no comma.
std::wstring BuildReceiverKey(const TradeRecord& record);
