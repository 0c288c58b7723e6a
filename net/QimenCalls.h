#pragma once

// Reports to the platform's QIMEN channel: a trade's processing stage, as one
// event or in batches, and the registration of a shop. Every send is queued
// on the HTTP pool through the platform client and retried there; the
// answers change nothing. A send that cannot be queued returns its code and
// leaves the text in g_QimenErrorText; no caller stops its work for it.
// Callable from any thread; the completions run on pool threads.

#include "net/CallErrorText.h"
#include "net/PlatformCallContext.h"

#include <cjson/cJSON.h>
#include <string>
#include <vector>

extern CCallErrorText g_QimenErrorText;

/// Up to this many trades go in one batch; longer lists are cut into
/// batches of kQimenBatchChunk.
inline constexpr size_t kQimenSingleBatchMax = 50;
inline constexpr size_t kQimenBatchChunk = 41;

/// One "taobao.qimen.event.produce"; 0 once queued.
ApiResult ProduceQimenEvent(const std::wstring& sellerNick, const std::wstring& tid,
                            const std::wstring& status,
                            const PlatformCallContext& context = DefaultPlatformCallContext());

/// One "taobao.qimen.events.produce" for all the trades; 0 once queued.
ApiResult ProduceQimenEventBatch(const std::wstring& sellerNick,
                                 const std::vector<std::wstring>& tids, const std::wstring& status,
                                 const PlatformCallContext& context = DefaultPlatformCallContext());

/// Up to 50 trades: one batch and its code. More: batches of 41 in list
/// order and 0 (their codes are not collected).
ApiResult ProduceQimenEvents(const std::wstring& sellerNick, const std::vector<std::wstring>& tids,
                             const std::wstring& status,
                             const PlatformCallContext& context = DefaultPlatformCallContext());

/// Queues "taobao.qimen.trade.user.add" for a stored shop; 0 once queued.
ApiResult AddQimenTradeUser(const std::wstring& sellerNick,
                            const PlatformCallContext& context = DefaultPlatformCallContext());

/// What the registration's completion receives as user data.
struct QimenTradeUserAddData {
    std::wstring nick;
};

/// Completions of the three sends. They never look at the answer: without
/// user data, or once done, they return kApiCancelled. The registration's
/// data belongs to its queued request and goes with it.
ApiResult OnQimenEventReply(ApiResult code, cJSON* json, void* userData, const wchar_t* errorText);
ApiResult OnQimenEventsReply(ApiResult code, cJSON* json, void* userData, const wchar_t* errorText);
ApiResult OnQimenTradeUserAddReply(ApiResult code, cJSON* json, void* userData,
                                   const wchar_t* errorText);
