#pragma once

// The account restore at start-up: the stored accounts are registered in
// memory on the UI thread before the main frame is built (its panes list
// them); the network steps, whose retry schedules can take minutes when the
// machine is offline, run on this worker while the window is already up.

#include "common/WorkThread.h"
#include "db/ShopAccounts.h"

class CShopAccountRestoreThread final : public CWorkThread {
public:
    explicit CShopAccountRestoreThread(const ShopAccountContext& context) : m_context(context) {}
    ~CShopAccountRestoreThread() override { Stop(); }

    /// Registers the accounts here and queues the network steps; nothing is
    /// queued without the program's application entry.
    void Restore();

protected:
    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;

private:
    ShopAccountContext m_context;
    ShopAccountRestorePlan m_plan;
};
