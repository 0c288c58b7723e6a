/*
 * Binds the audit-log library at run time and reports actions to it. Bind loads the library, takes
 * the session id and then reports "login"; Unbind reports "logout" before it drops the entries and
 * unloads. Both reports go through ReportAction, which passes the session id and app key that Bind
 * stored and may run the helper program.
 */
#include "net/HchSafeReporter.h"

#include "common/Log.h"
#include "platform/ProcessLauncher.h"

#include <cstring>

HchSafeReporter g_HchSafeBinding;

HchSafeReporter::~HchSafeReporter()
{
    Unbind();
}

bool HchSafeReporter::Bind(const std::filesystem::path& library, const std::string& appKey,
                           const std::filesystem::path& helper,
                           std::chrono::milliseconds helperTimeout)
{
    // Must come before the new values are stored: the old library's "logout" still needs the old
    // app key.
    Unbind();
    m_appKey = appKey;
    m_helper = helper;
    m_helperTimeout = helperTimeout;
    if (!m_module.Load(library)) {
        LogDebug("audit-log library %s not loaded: %s", library.string().c_str(),
                 m_module.Error().c_str());
        return false;
    }
    m_syncReportAction = m_module.GetFunction<HchSyncReportActionFn>("SyncReportAction");
    m_syncReportActionV2 = m_module.GetFunction<HchSyncReportActionV2Fn>("SyncReportActionV2");
    m_getSessionId = m_module.GetFunction<HchGetSessionIdFn>("GetSessionId");
    if (m_getSessionId != nullptr) {
        int size = kSessionIdSize;
        m_getSessionId(m_sessionId.data(), &size);
        // The library writes into our buffer: never trust it to end the text.
        m_sessionId.back() = '\0';
    }
    ReportAction("login");
    return true;
}

void HchSafeReporter::Unbind()
{
    // Lets the destructor run after an explicit Unbind without a second "logout".
    if (!m_module.IsLoaded())
        return;
    ReportAction("logout");
    // Cleared before Free, after which these pointers would lead into unloaded code.
    m_syncReportAction = nullptr;
    m_syncReportActionV2 = nullptr;
    m_getSessionId = nullptr;
    m_sessionId.fill('\0');
    m_module.Free();
}

std::string HchSafeReporter::SessionId() const
{
    // The length is bounded by the array, so a text without a terminator yields at most 256
    // characters.
    return std::string(m_sessionId.data(), strnlen(m_sessionId.data(), m_sessionId.size()));
}

int HchSafeReporter::ReportAction(const char* action)
{
    if (m_appKey.empty() || m_syncReportActionV2 == nullptr)
        return 1;
    if (m_syncReportActionV2(m_sessionId.data(), m_appKey.c_str(), action) != kRunHelper)
        return 1;
    // Marked before the attempt: at most one attempt per process, whatever it gives.
    if (!m_helperStarted.exchange(true)) {
        const std::string program = m_helper.string();
        const LaunchWaitResult started = LaunchAndWait(program, {program, "/S"}, m_helperTimeout);
        if (started == LaunchWaitResult::NotStarted)
            LogDebug("audit-log helper %s cannot be started", program.c_str());
        else if (started == LaunchWaitResult::TimedOut)
            LogDebug("audit-log helper %s still runs; report repeated without it", program.c_str());
    }
    return m_syncReportActionV2(m_sessionId.data(), m_appKey.c_str(), action);
}
