/*
 * Stands in for the network so that a test can check which account calls were made, with which
 * arguments, in what order and on which thread. Each override hands a line of text to Record,
 * which stores it under m_lock and then runs onCall; the overrides with a result then answer from
 * the public fields. Calls and NetworkThread take the same lock, so a test may read them while a
 * worker thread is still calling. The public fields are read without the lock, so set them before
 * that thread starts.
 */
#pragma once

// A double of the account code's network services: records each call as a
// line ("TopTimeGet", "QueryTopApiUse a", ...) and answers as configured.

#include "db/ShopAccounts.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace daxtest {

class FakeShopAccountServices : public IShopAccountServices {
public:
    std::optional<ShopAppEntry> app = ShopAppEntry{L"key", L"secret", L"rnd"};
    uint32_t timeResult = 0;
    int32_t platformOffset = 42;
    bool auditLoads = true;
    /// Called after each recorded call (to set a stop event midway, say).
    std::function<void(const std::string&)> onCall;

    std::vector<std::string> Calls() const
    {
        std::lock_guard lock(m_lock);
        return m_calls;
    }
    std::thread::id NetworkThread() const
    {
        std::lock_guard lock(m_lock);
        return m_networkThread;
    }

    std::optional<ShopAppEntry> FindAppEntry() override
    {
        Record("FindAppEntry");
        return app;
    }
    void AddCredentialEntry(const ShopAppEntry& entry, const AppUserSession& login) override
    {
        Record("AddCredentialEntry " + Narrow(login.nick) + " " + Narrow(entry.appKey) + " " +
               Narrow(login.session) + " " + std::to_string(login.appType));
    }
    void UpdateCredentialSession(const AppUserSession& login) override
    {
        Record("UpdateCredentialSession " + Narrow(login.nick) + " " + Narrow(login.session));
    }
    uint32_t TopTimeGet(int32_t& offset) override
    {
        Record("TopTimeGet", true);
        // A non-zero timeResult leaves offset as the caller passed it, which lets a test see what
        // a failed query does to a stored offset.
        if (timeResult == 0)
            offset = platformOffset;
        return timeResult;
    }
    void SyncAreas() override { Record("SyncAreas"); }
    void SyncCloudPrintStdTemplates(int only) override
    {
        Record("SyncCloudPrintStdTemplates " + std::to_string(only));
    }
    void SyncLogisticsCompanies(int only) override
    {
        Record("SyncLogisticsCompanies " + std::to_string(only));
    }
    bool BindAuditLog() override
    {
        Record("BindAuditLog");
        return auditLoads;
    }
    void ClearAuditLog() override { Record("ClearAuditLog"); }
    void ReportAuditAction(const char* action) override
    {
        Record(std::string("ReportAuditAction ") + action);
    }
    void KeepClientIdentity() override { Record("KeepClientIdentity"); }
    void QueryTopApiUse(const std::wstring& nick, int type) override
    {
        Record("QueryTopApiUse " + Narrow(nick) + " " + std::to_string(type));
    }
    void SyncWaybillSubscriptions(const std::wstring& nick) override
    {
        Record("SyncWaybillSubscriptions " + Narrow(nick));
    }
    void ReportLoginEvent(const std::wstring& nick) override
    {
        Record("ReportLoginEvent " + Narrow(nick));
    }
    void RefreshSecToken(const std::wstring& nick, const std::wstring& userId) override
    {
        Record("RefreshSecToken " + Narrow(nick) + " " + Narrow(userId));
    }
    void AddQimenTradeUser(const std::wstring& nick) override
    {
        Record("AddQimenTradeUser " + Narrow(nick));
    }

private:
    // Cuts each wide character to one char without any encoding, so only ASCII nicks and keys come
    // out readable in the recorded lines.
    static std::string Narrow(const std::wstring& text) { return {text.begin(), text.end()}; }
    void Record(std::string call, bool network = false)
    {
        {
            std::lock_guard lock(m_lock);
            m_calls.push_back(call);
            // Only TopTimeGet passes true, so this is the thread of the latest such call, or a
            // default id if there was none.
            if (network)
                m_networkThread = std::this_thread::get_id();
        }
        // Runs after the lock is released: the mutex is not recursive, and a callback that asks
        // for Calls() would otherwise block on its own thread.
        if (onCall)
            onCall(call);
    }

    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
    std::thread::id m_networkThread;
};

} // namespace daxtest
