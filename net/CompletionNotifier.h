#pragma once

// A notifier shared by a batch of queued requests: when the last of them
// releases it, its two windows are told (second, then first) with the batch's
// two values. Windows are reached through callables the window code supplies.

#include <atomic>
#include <cstdint>
#include <functional>

/// Message number of the batch-finished notification.
inline constexpr int kBatchFinishedMessage = 0x3236;

struct CompletionNotifier {
    using Window = std::function<void(uintptr_t wparam, intptr_t lparam)>;

    Window first; ///< may be empty
    Window second;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
    std::atomic<int> refCount{0};
};

/// Drops one reference (null: returns 0). The remaining count while above 0;
/// at 0 the notifier is deleted after telling its windows, and 0 is returned.
int ReleaseCompletionNotifier(CompletionNotifier* notifier);
