#pragma once

// The form text of a built parameter set, signed with the secret of the
// entry it was initialised from.

#include "net/RequestParamsEx.h"

#include <string>

inline std::wstring SignedRequestText(CRequestParamsEx& params)
{
    std::wstring text;
    params.SignAndJoin(text, params.Credential().appSecret);
    return text;
}
