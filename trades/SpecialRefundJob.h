#pragma once

// The automatic refund run: for each logged-in shop in turn, every refund
// application waiting for the seller's consent is listed (a count first,
// then pages of 80 from the last page to the first, so agreed applications
// leaving the list do not shift the pages still to come) and agreed one by
// one. Nothing is written locally. Runs on the output window's worker.

#include "trades/TradeOperationRun.h"

#include <string>
#include <vector>

inline constexpr const wchar_t* kSpecialRefundTitle = L"自动退款";

/// The question asked before anything runs: it names the number of shops.
std::wstring SpecialRefundQuestion(size_t shopCount);

/// The run over the shops with its first and last lines. Returns 0 (the
/// window stays open).
int RunSpecialRefundJob(const std::vector<std::wstring>& shopNicks, const TradeOperationRun& run);
/// One shop's waiting applications.
void RefundShop(const std::wstring& nick, const TradeOperationRun& run);
