// Calls whose clients are not part of this build yet: each answers
// kApiCancelled (no usable answer) and changes nothing. A client's own unit
// replaces its stub here when it joins the build.

#include "net/AccountPlatformCalls.h"
#include "net/EndpointDecrypt.h"
#include "net/HchSafe.h"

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

ApiResult CEndpointDecrypt::RefreshSecToken(const std::wstring&, const std::wstring&)
{
    return kApiCancelled;
}
