#include "common/NavigationSearches.h"

#include "common/NavigationSearch.h"

#include <iterator>

namespace {

// timeFrom of a link: none, the day of the click, or three days before it.
enum class From { None, Today, ThreeDaysBack };

struct TradeLink {
    unsigned kind;
    int status;
    int refund;
    int timeColumn;
    From from;
    const wchar_t* condition;
};

// Indexed by cmdid - 1.
constexpr TradeLink kTradeLinks[] = {
    {0, 2, 2, 2, From::None, L""},
    {2, 2, 2, 2, From::None, L""},
    {3, 2, 2, 2, From::None, L""},
    {4, 2, 2, 2, From::None, L""},
    {5, 2, 2, 2, From::None, L""},
    {0, 2, 1, 2, From::None, L""},
    {0, 4, 0, 6, From::None, L""},
    {0, 4, 0, 6, From::Today, L""},
    {0, 4, 0, 6, From::ThreeDaysBack, L""},
    {0, 4, 1, 3, From::None, L""},
    {0, 9, 0, 1, From::None, L""},
    {0, 1, 0, 1, From::None, L""},
    {0, 3, 0, 1, From::None, L""},
    {0, 5, 0, 1, From::None, L""},
    {0, 6, 0, 1, From::None, L""},
    {0, 7, 0, 1, From::None, L""},
    {0, 8, 0, 1, From::None, L""},
    {0, 11, 0, 1, From::None, L""},
    {0, 10, 0, 1, From::None, L""},
    {0, 14, 0, 1, From::None, L""},
    {0xF0000015u, 0, 1, 2, From::None, L"a.refund_status<>'SUCCESS'"},
    {0xF0000016u, 6, 2, 2, From::None, L"b.seller_rate=0"},
};

constexpr unsigned kFirstRefundLink = 23;
constexpr const wchar_t* kRefundConditions[] = {
    L"a.refund_status='WAIT_SELLER_AGREE'",
    L"a.refund_status='WAIT_BUYER_RETURN_GOODS'",
    L"a.refund_status='WAIT_SELLER_CONFIRM_GOODS'",
    L"a.refund_status='SELLER_REFUSE_BUYER'",
    L"a.refund_status='CLOSED'",
    L"a.refund_status='SUCCESS'",
};

struct PrintLink {
    int kind;
    int status;
    int printState;
    int refund;
    int timeColumn;
    From from;
};

constexpr PrintLink kPrintLinks[] = {
    {0, 2, 9, 2, 2, From::None},   {2, 2, 9, 2, 2, From::None},
    {3, 2, 9, 2, 2, From::None},   {4, 2, 9, 2, 2, From::None},
    {5, 2, 9, 2, 2, From::None},   {0, 2, 10, 0, 2, From::None},
    {0, 2, 1, 0, 4, From::None},   {0, 2, 3, 0, 5, From::None},
    {0, 2, 5, 0, 2, From::None},   {0, 2, 0, 1, 2, From::None},
    {0, 2, 10, 1, 2, From::None},  {0, 4, 10, 0, 6, From::None},
    {0, 4, 10, 0, 6, From::Today}, {0, 4, 10, 0, 6, From::ThreeDaysBack},
    {0, 4, 0, 1, 3, From::None},
};

std::wstring FromText(From from)
{
    switch (from) {
    case From::Today:
        return NavigationDateText(0);
    case From::ThreeDaysBack:
        return NavigationDateText(3);
    default:
        return {};
    }
}

// The fields every navigation search of the trade workspace shares.
TradeSearchParam CommonTradeSearch(const NavigationContext& context)
{
    TradeSearchParam param;
    ApplyNavigationDefaults(param, context.pageSize, context.showHidden);
    param.shops = context.shops;
    return param;
}

} // namespace

std::optional<TradeSearchParam> TradeNavigationSearch(unsigned cmdid,
                                                      const NavigationContext& context)
{
    if (cmdid < 1 || cmdid > std::size(kTradeLinks))
        return std::nullopt;
    const TradeLink& link = kTradeLinks[cmdid - 1];
    TradeSearchParam param = CommonTradeSearch(context);
    param.kind = static_cast<int>(link.kind);
    param.status = link.status;
    param.refund = link.refund;
    param.timeColumn = link.timeColumn;
    param.timeFrom = FromText(link.from);
    param.condition = link.condition;
    return param;
}

std::optional<TradeSearchParam> RefundNavigationSearch(unsigned cmdid,
                                                       const NavigationContext& context)
{
    if (cmdid < kFirstRefundLink || cmdid >= kFirstRefundLink + std::size(kRefundConditions))
        return std::nullopt;
    TradeSearchParam param = CommonTradeSearch(context);
    param.kind = static_cast<int>(kSearchKindCustomQuery | cmdid);
    param.timeColumn = 2;
    param.condition = kRefundConditions[cmdid - kFirstRefundLink];
    return param;
}

std::optional<PrintExpressSearchParam>
PrintExpressNavigationSearch(unsigned cmdid, const NavigationContext& context)
{
    if (cmdid < 1 || cmdid > std::size(kPrintLinks))
        return std::nullopt;
    const PrintLink& link = kPrintLinks[cmdid - 1];
    PrintExpressSearchParam param;
    ApplyNavigationDefaults(param, context.pageSize);
    param.kind = link.kind;
    param.shops = context.shops;
    param.status = link.status;
    param.printState = link.printState;
    param.refund = link.refund;
    param.timeColumn = link.timeColumn;
    param.timeFrom = FromText(link.from);
    return param;
}
