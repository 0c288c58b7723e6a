#pragma once

// What the platform says has become of some sub-orders of a trade, asked
// when the outcome of a send is not known (a run killed or stopped while it
// was out, or a send refused because the trade no longer waits).

#include "net/PlatformCallContext.h"

#include <string>
#include <vector>

class ManualResetEvent;

struct PlatformTradeState {
    enum class Kind {
        Shipped, ///< every sub-order asked about has left, under the package's waybill or none
                 ///< named
        Waiting, ///< every one still waits for its send
        Unknown, ///< the call failed, or the answer fits neither (reason says why)
    };
    Kind kind = Kind::Unknown;
    std::wstring consignTime; ///< the platform's, when Shipped and it named one
    std::wstring reason;
};

/// Asks "taobao.trade.fullinfo.get" for the trade of shop `nick` and reads
/// the sub-orders `oids`, expected to leave under `waybill`. An answer for
/// another trade, or one missing a sub-order, is Unknown.
PlatformTradeState AskPlatformTradeState(const std::wstring& nick, const std::wstring& tid,
                                         const std::vector<std::wstring>& oids,
                                         const std::wstring& waybill, ManualResetEvent* cancel,
                                         const PlatformCallContext& context);
