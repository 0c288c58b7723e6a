// Any bytes as a trade answer: the check of a full-details answer, its
// reader and the list page reader over whatever parses, records freed.

#include "common/JsonParse.h"
#include "common/JsonReadHelpers.h"
#include "net/FullTradeCheck.h"
#include "net/FullTradeParser.h"
#include "net/TradeListCalls.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const JsonItemRef root = JsonParse(bytes);
    if (root.Get() == nullptr)
        return 0;
    const JsonItemRef trade(JsonFindItem(root, "trade", false, kJsonUnlimitedDepth), false);
    FullTradeRefusal(trade.Get(), L"3456789012345678901");
    TradeRecord record;
    OrderItemList orders;
    ParseFullTrade(L"shop", trade, L"", L"", record, orders);
    ParseFullTrade(L"shop", trade, L"tid,buyer_nick,orders", L"num,payment", record, orders);
    TradeListRows rows;
    int32_t lastPage = 0;
    ReadTradeListPage(L"shop", root, L"tid,modified,status,created,buyer_nick,payment", true, rows,
                      lastPage);
    return 0;
}
