// Any bytes as the platform's answer to an authorisation code or a session
// being bound: the envelope, the token JSON inside its text member, and the
// seller's profile.

#include "common/JsonReadHelpers.h"
#include "net/AccountCalls.h"
#include "net/ApiAnswerParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply(reinterpret_cast<const char*>(data), size);
    JsonItemRef answer;
    std::wstring errorText;
    if (ParsePlatformAnswer(reply, answer, errorText) != kApiOk)
        return 0;
    AppUserSession login;
    ReadAuthTokenAnswer(answer, kCredentialTradeShop, login);
    const cJSON* user = JsonFindItem(answer, "user", false, kJsonUnlimitedDepth);
    SellerUserRecord record;
    if (cJSON_IsObject(user))
        ParseSellerUser(user, record);
    return 0;
}
