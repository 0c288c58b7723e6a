/*
 * Sends one address text to the server, waits for the answer, and copies its parts into the
 * caller's record through a table of JSON keys and field references.
 */
#include "net/DaxAddress.h"

#include "common/JsonReadHelpers.h"
#include "net/DaxRequests.h"

int ParseAddressByDax(const std::wstring& text, DaxAddress& address, CDaxHttpClient& client,
                      const CCredentialList& list, ManualResetEvent* cancel)
{
    JsonItemRef json;
    if (ExecuteDaxRequest(g_DaxErrorText, kDaxKindMain, L"",
                          BuildDaxAddressParseRequest(text, list), cancel, json, client) != kApiOk)
        return -1;
    cJSON* content = JsonFindItem(json, "content", false, kJsonUnlimitedDepth);
    // This also returns 0, so a caller that must tell an empty result from a parsed one needs to
    // pass a cleared address and look at its fields.
    if (content == nullptr)
        return 0;
    const JsonItemRef holder(content, false);
    const struct {
        const char* key;
        std::wstring& field;
    } fields[] = {{"name", address.name},     {"phone", address.phone},
                  {"mobile", address.mobile}, {"province", address.province},
                  {"city", address.city},     {"area", address.area},
                  {"detail", address.detail}, {"type", address.type}};
    // The table holds references, so each assignment writes straight into address and replaces
    // what the field held before.
    for (const auto& [key, field] : fields) {
        field = JsonGetStringEx(holder, key, kJsonUnlimitedDepth);
        if (field == L"null")
            field.clear();
    }
    return 0;
}
