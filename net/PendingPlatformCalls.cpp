// Calls whose clients are not part of this build yet: each answers
// kApiCancelled (no usable answer) and changes nothing. A client's own unit
// replaces its stub here when it joins the build.

#include "net/EndpointDecrypt.h"

ApiResult CEndpointDecrypt::RefreshSecToken(const std::wstring&, const std::wstring&)
{
    return kApiCancelled;
}
