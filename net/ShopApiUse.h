#pragma once

// Where the platform call wrappers find the usage counters of a logged-in
// shop (application type 1, keyed by nick) to count a successful call. The
// shop account list installs the finder when it joins the program; until a
// finder is set no shop is found and nothing is counted. Any thread.

#include "net/TopApiUse.h"

#include <functional>
#include <memory>
#include <string>

struct ShopApiUse {
    std::wstring userId;
    std::shared_ptr<TopApiUseCounters> counters; ///< null: no such shop
};

using ShopApiUseFinder = std::function<ShopApiUse(const std::wstring& nick)>;

/// Replaces the finder; an empty one counts nothing.
void SetShopApiUseFinder(ShopApiUseFinder finder);

/// Counts one call of the shop under counter, and reports the counters when
/// 200 are pending (CountTopApiCall); nothing when the shop is not found.
void CountShopApiCall(const std::wstring& nick, TopApiCounter counter, ManualResetEvent* cancel);
