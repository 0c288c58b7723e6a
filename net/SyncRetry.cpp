/*
 * Repeats a blocking send while its result code counts as retryable, pausing between attempts.
 * SendWithRetryWaits holds the loop and knows nothing of the transport; SendSyncWithRetryWaits
 * supplies the client's send as a callback.
 */
#include "net/SyncRetry.h"

#include "common/ManualResetEvent.h"
#include "net/FormRequest.h"
#include "net/RetryTimer.h"

#include <thread>

namespace {

class EventRetryWaiter final : public ISyncRetryWaiter {
public:
    bool Wait(std::chrono::milliseconds delay, ManualResetEvent* cancel) override
    {
        if (cancel != nullptr)
            return cancel->Wait(delay);
        std::this_thread::sleep_for(delay);
        return false;
    }
};

} // namespace

ISyncRetryWaiter& DefaultSyncRetryWaiter()
{
    // One shared instance is enough, because the waiter has no state of its own.
    static EventRetryWaiter waiter;
    return waiter;
}

ApiResult SendWithRetryWaits(int waits, bool (*retried)(ApiResult), ManualResetEvent* cancel,
                             ISyncRetryWaiter& waiter, const std::function<ApiResult()>& send)
{
    ApiResult code = kApiOk;
    // With waits 2 and a code that stays retryable, it sends, waits 3 s, sends, waits 6 s and
    // returns the second code. With waits 0 nothing is sent and kApiOk comes back.
    for (int attempt = 0; attempt < waits; ++attempt) {
        code = send();
        if (!retried(code) || waiter.Wait(RetryDelayAt(attempt), cancel))
            return code;
    }
    return code;
}

ApiResult SendSyncWithRetryWaits(CDaxHttpClientBase& client, int kind, const std::wstring& text,
                                 int waits, bool (*retried)(ApiResult), ManualResetEvent* cancel,
                                 ISyncRetryWaiter& waiter, JsonItemRef& json,
                                 std::wstring& callError)
{
    // Capturing by reference works because the loop finishes before this function returns.
    return SendWithRetryWaits(waits, retried, cancel, waiter, [&] {
        // Each attempt starts from an empty answer and text.
        json = JsonItemRef();
        callError.clear();
        return SendFormTextSync(client, kind, text, cancel, json, callError);
    });
}
