#include "net/CompletionNotifier.h"

#include <memory>

int ReleaseCompletionNotifier(CompletionNotifier* notifier)
{
    if (notifier == nullptr)
        return 0;
    // Only the release that takes the count from 1 to 0 goes on (a notifier
    // whose count was never raised ends at its first release), so two last
    // releases cannot both delete it.
    int count = notifier->refCount.load();
    while (count > 0 && !notifier->refCount.compare_exchange_weak(count, count - 1)) {
    }
    if (count > 1)
        return count - 1;
    const std::unique_ptr<CompletionNotifier> owned(notifier);
    if (owned->second)
        owned->second(owned->wparam, owned->lparam);
    if (owned->first)
        owned->first(owned->wparam, owned->lparam);
    return 0;
}
