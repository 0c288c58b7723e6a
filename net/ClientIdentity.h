#pragma once

// What the security-event reports say about this client: the audit-log
// library's session id and the machine's public IP address. Set once by the
// account restore's worker; read by reporters on any thread.

#include <mutex>
#include <string>

class CClientIdentity {
public:
    void Set(std::wstring sessionId, std::wstring publicIp)
    {
        std::lock_guard lock(m_lock);
        m_sessionId = std::move(sessionId);
        m_publicIp = std::move(publicIp);
    }
    std::wstring SessionId() const
    {
        std::lock_guard lock(m_lock);
        return m_sessionId;
    }
    std::wstring PublicIp() const
    {
        std::lock_guard lock(m_lock);
        return m_publicIp;
    }

private:
    mutable std::mutex m_lock;
    std::wstring m_sessionId;
    std::wstring m_publicIp;
};

extern CClientIdentity g_ClientIdentity;
