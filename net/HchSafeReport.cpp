/*
 * Sends an action to the audit-log library through a binding and, when the library asks for it,
 * runs a helper program before sending the action a second time. HchSafeReporter::ReportAction
 * supplies the process-wide binding, the helper settings and the tried flag; ReleaseHchSafe
 * reports through it at exit.
 */
#include "net/HchSafeReport.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "net/SecurityEventSettings.h"
#include "platform/ProcessLauncher.h"

int ReportHchSafeAction(const HchSafeBinding& binding, const char* action,
                        const HchSafeHelper& helper)
{
    const std::string appKey = WideToAnsi(binding.appKey);
    if (appKey.empty() || binding.syncReportActionV2 == nullptr)
        return 1;
    const char* sessionId = binding.sessionId.data();
    if (binding.syncReportActionV2(sessionId, appKey.c_str(), action) != kHchSafeRunHelper)
        return 1;
    // Marked before the attempt: at most one attempt per process, whatever it gives.
    if (!helper.tried->exchange(true)) {
        const std::string program = helper.program.string();
        const LaunchWaitResult run = LaunchAndWait(program, {program, "/S"}, helper.timeout);
        if (run == LaunchWaitResult::NotStarted)
            LogDebug("audit-log helper %s cannot be started", program.c_str());
        else if (run == LaunchWaitResult::TimedOut)
            LogDebug("audit-log helper %s still runs; report repeated without it", program.c_str());
    }
    // Also reached when the helper was tried earlier or did not start. The second answer is
    // returned as it is, so another 3 starts no further round.
    return binding.syncReportActionV2(sessionId, appKey.c_str(), action);
}

ApiResult HchSafeReporter::ReportAction(const char* action)
{
    static std::atomic<bool> s_helperTried{false};
    return static_cast<ApiResult>(
        ReportHchSafeAction(g_HchSafeBinding, action,
                            {g_SecurityEventSettings.m_auditHelper,
                             g_SecurityEventSettings.m_helperTimeout, &s_helperTried}));
}

void ReleaseHchSafe()
{
    if (!g_HchSafeBinding.module.IsLoaded())
        return;
    // Needs the entries that ClearHchSafe forgets, so it comes first.
    HchSafeReporter::ReportAction("logout");
    ClearHchSafe(g_HchSafeBinding);
}
