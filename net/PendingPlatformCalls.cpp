// Calls whose clients are not part of this build yet: each answers
// kApiCancelled (no usable answer) and changes nothing; reports and counts
// that nobody reads the answer of send and count nothing. A client's own unit
// replaces its stub here when it joins the build.

#include "net/AccountPlatformCalls.h"
#include "net/HchSafe.h"
#include "net/KitRequests.h"
#include "net/PendingCallServices.h"

std::wstring GetPublicIp()
{
    return {};
}

ApiResult ReportLoginEvent(const std::wstring&)
{
    return kApiCancelled;
}

ApiResult HchSafeReporter::ReportAction(const char*)
{
    return kApiCancelled;
}

CCallErrorText g_TradeErrorText;

int ReportDecryptEvent(const std::wstring&, const std::wstring&, const std::wstring&)
{
    return 0;
}

// The security events' parameter toolkit fills these once it is in the build.
const IKitEventParams& ProgramKitEventParams()
{
    static const class : public IKitEventParams {
    public:
        void AddBaseParams(const std::wstring&, CRequestParams&) const override {}
        std::wstring Secret() const override { return {}; }
    } s_params;
    return s_params;
}
