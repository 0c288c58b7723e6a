#pragma once

// The platform and vendor calls behind the detail views' commands: the
// buyer card's decryption and the extension of a virtual number. Each call
// blocks on the caller's thread through the platform's retry schedule (run it
// on a worker); the cancel event ends the retry waits.

#include "db/TradeRecord.h"
#include "net/ApiResult.h"

#include <functional>
#include <string>
#include <vector>

class ManualResetEvent;

/// The calls themselves, replaceable so tests reach their own clients.
struct TradeDetailCalls {
    /// Decrypts the values through the vendor's server (one output per value).
    std::function<ApiResult(const std::vector<std::wstring>& values,
                            std::vector<std::wstring>& outputs, ManualResetEvent* cancel)>
        decryptByVendor;
    /// Decrypts the trade's receiver by its OAID into the five card values,
    /// the trade's buyer_nick first.
    std::function<ApiResult(const TradeRecord& trade, std::vector<std::wstring>& outputs,
                            ManualResetEvent* cancel)>
        decryptByOaid;
    /// Extends the trade's virtual number and stores the new one; 1 when stored.
    std::function<ApiResult(const TradeRecord& trade, ManualResetEvent* cancel)> extendNumber;
};

/// The program's calls on its process-wide clients.
TradeDetailCalls DefaultTradeDetailCalls();

struct BuyerCardAnswer {
    ApiResult result = kApiCancelled;
    std::vector<std::wstring> values; ///< the five card values on success
    std::wstring errorText;           ///< the failing path's text otherwise
};

/// Decrypts the trade's buyer: through the vendor's server when the trade has
/// an encrypt_receiver_name, else by the OAID its encrypt_receiver_address
/// holds.
BuyerCardAnswer DecryptBuyerCard(const TradeRecord& trade, const TradeDetailCalls& calls,
                                 ManualResetEvent* cancel);
