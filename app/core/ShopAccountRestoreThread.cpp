/*
 * Splits the restore in two: Restore registers the accounts on the calling thread and keeps the
 * resulting plan, then DoWork carries out its network steps on the worker.
 */
#include "app/core/ShopAccountRestoreThread.h"

#include "common/Log.h"

void CShopAccountRestoreThread::Restore()
{
    std::optional<ShopAccountRestorePlan> plan = BeginRestoreShopAccounts(m_context);
    if (!plan) {
        LogDebug("no application entry: stored shop accounts are not restored");
        return;
    }
    // Stored before the thread starts, so the worker finds the plan complete.
    m_plan = std::move(*plan);
    if (StartThread())
        PostJob(WorkKey::Start);
}

void CShopAccountRestoreThread::DoWork(std::uintptr_t key, std::uint32_t, void*)
{
    if (key != WorkKey::Start)
        return;
    try {
        RunRestoreNetworkSteps(m_context, m_plan, &QuitEvent());
    } catch (...) {
        LogError("the shop-account restore's network steps failed");
    }
}
