#pragma once

// The retry loop of the synchronous senders: send, and while the answer is a
// retried code, wait the next entry of the retry table on the caller's thread
// and send again. The caller's cancel event ends a wait at once. The waits go
// through an interface so tests record them instead of sitting them out.

#include "common/JsonItemRef.h"
#include "net/ApiResult.h"

#include <chrono>
#include <functional>

class CDaxHttpClientBase;
class ManualResetEvent;

class ISyncRetryWaiter {
public:
    virtual ~ISyncRetryWaiter() = default;
    /// Waits the delay on the calling thread; true when the cancel event (may
    /// be null) was set before it ran out.
    virtual bool Wait(std::chrono::milliseconds delay, ManualResetEvent* cancel) = 0;
};

/// The real wait: on the cancel event for the delay, or a plain sleep.
ISyncRetryWaiter& DefaultSyncRetryWaiter();

/// Sends up to `waits` times. After each send whose code retried() accepts,
/// waits entry i of the retry table (3 s, 6 s, ... 48 s, then 60 s), also
/// after the last send; a cancelled wait returns that code at once. Any other
/// code is returned as soon as it comes.
ApiResult SendWithRetryWaits(int waits, bool (*retried)(ApiResult), ManualResetEvent* cancel,
                             ISyncRetryWaiter& waiter, const std::function<ApiResult()>& send);

/// SendWithRetryWaits over the client's synchronous send of the wide text
/// (form header) for the kind. json holds the last answer on kApiOk;
/// callError the last parse's own error text.
ApiResult SendSyncWithRetryWaits(CDaxHttpClientBase& client, int kind, const std::wstring& text,
                                 int waits, bool (*retried)(ApiResult), ManualResetEvent* cancel,
                                 ISyncRetryWaiter& waiter, JsonItemRef& json,
                                 std::wstring& callError);
