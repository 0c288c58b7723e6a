/*
 * Each report goes the same way: build a signed text with the context's credentials, then pass it
 * to Queue, which hands it to the platform client's background sender together with a completion.
 * The returned code therefore tells only whether the request was queued; the platform's reply
 * arrives later in the completion. Queue is also where a refusal's text is saved.
 */
#include "net/QimenCalls.h"

#include "net/QimenRequests.h"

#include <algorithm>
#include <memory>

// Written in Queue only when a send is refused. A later success does not clear it, so read it only
// after a non-zero code.
CCallErrorText g_QimenErrorText;

namespace {

// An empty text, which the builders return for an account without a credential entry, is passed on
// as it is; this function does not check for it.
ApiResult Queue(const PlatformCallContext& context, const std::wstring& text, ApiCallback callback,
                void* userData)
{
    // Nothing waits for a QIMEN send: the calls a download waits for go first.
    const ApiResult code = SendTopRequestInBackground(kTopKindPlatform, text, std::move(callback),
                                                      userData, *context.top);
    if (code != kApiOk)
        g_QimenErrorText.Set(context.top->LastErrorText());
    return code;
}

// Completion is a template argument, so the lambda captures nothing and needs no storage of its
// own. The lambda has no return statement, so the completion's kApiCancelled is dropped here.
template <ApiResult (*Completion)(ApiResult, cJSON*, void*, const wchar_t*)>
ApiCallback CallbackOf()
{
    return [](ApiResult code, cJSON* json, void* userData, const wchar_t* errorText) {
        Completion(code, json, userData, errorText);
    };
}

} // namespace

ApiResult ProduceQimenEvent(const std::wstring& sellerNick, const std::wstring& tid,
                            const std::wstring& status, const PlatformCallContext& context)
{
    const QimenEventRecord record = MakeQimenEventRecord(sellerNick, tid, status);
    // The nick is used twice: it selects the credentials that sign the request and it travels
    // inside the record.
    return Queue(context, BuildQimenEventProduceRequest(sellerNick, record, *context.credentials),
                 CallbackOf<&OnQimenEventReply>(), nullptr);
}

ApiResult ProduceQimenEventBatch(const std::wstring& sellerNick,
                                 const std::vector<std::wstring>& tids, const std::wstring& status,
                                 const PlatformCallContext& context)
{
    std::vector<QimenEventRecord> records;
    records.reserve(tids.size());
    for (const auto& tid : tids)
        records.push_back(MakeQimenEventRecord(sellerNick, tid, status));
    return Queue(context, BuildQimenEventsProduceRequest(sellerNick, records, *context.credentials),
                 CallbackOf<&OnQimenEventsReply>(), nullptr);
}

ApiResult ProduceQimenEvents(const std::wstring& sellerNick, const std::vector<std::wstring>& tids,
                             const std::wstring& status, const PlatformCallContext& context)
{
    // The limit for one batch is larger than the chunk size: 50 trades go out as one batch, while
    // 51 become 41 and 10.
    if (tids.size() <= kQimenSingleBatchMax)
        return ProduceQimenEventBatch(sellerNick, tids, status, context);
    for (size_t start = 0; start < tids.size(); start += kQimenBatchChunk) {
        // The minimum keeps the last chunk inside the list: with 100 trades the ranges are 0 to
        // 41, 41 to 82 and 82 to 100.
        const size_t end = std::min(tids.size(), start + kQimenBatchChunk);
        // A refused batch does not stop the later ones. With several refusals, g_QimenErrorText
        // keeps the text of the last.
        ProduceQimenEventBatch(sellerNick, {tids.begin() + start, tids.begin() + end}, status,
                               context);
    }
    return kApiOk;
}

ApiResult AddQimenTradeUser(const std::wstring& sellerNick, const PlatformCallContext& context)
{
    // The callback owns the data, so it is freed with the request on every
    // path, also when the request is refused before it is queued.
    auto data = std::make_shared<QimenTradeUserAddData>(QimenTradeUserAddData{sellerNick});
    // Capturing the shared pointer by value is what keeps the raw user data pointer valid after
    // this function returns. CallbackOf cannot be used here because its lambda holds nothing.
    ApiCallback callback = [data](ApiResult code, cJSON* json, void* userData,
                                  const wchar_t* errorText) {
        OnQimenTradeUserAddReply(code, json, userData, errorText);
    };
    return Queue(context, BuildQimenTradeUserAddRequest(sellerNick, *context.credentials),
                 std::move(callback), data.get());
}

ApiResult OnQimenEventReply(ApiResult, cJSON*, void*, const wchar_t*)
{
    return kApiCancelled;
}

ApiResult OnQimenEventsReply(ApiResult, cJSON*, void*, const wchar_t*)
{
    return kApiCancelled;
}

ApiResult OnQimenTradeUserAddReply(ApiResult, cJSON*, void*, const wchar_t*)
{
    return kApiCancelled;
}
