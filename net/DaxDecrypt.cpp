/*
 * Turns a list of protected strings into readable ones with a single synchronous request. The
 * values are packed into a JSON array numbered by position, signed into a parameter text and sent;
 * the answer's entries are then put back by number, so their order in the answer does not matter.
 * On every return path results is as long as values.
 */
#include "net/DaxDecrypt.h"

#include "common/JsonReadHelpers.h"
#include "common/JsonWriteHelpers.h"
#include "common/Log.h"
#include "net/ApiAnswerParser.h"
#include "net/DaxRequests.h"
#include "net/PlainHttpWarning.h"

#include <json/value.h>

namespace {

std::wstring DataListText(const std::vector<std::wstring>& values)
{
    Json::Value list(Json::arrayValue);
    for (size_t i = 0; i < values.size(); ++i) {
        Json::Value item(Json::objectValue);
        item["data_type"] = 0;
        JsonSetString(item, "object_id", std::to_wstring(i).c_str());
        JsonSetString(item, "encrypted_data", values[i].c_str());
        list.append(item);
    }
    return JsonValueToString(list);
}

std::wstring Member(const cJSON* item, const char* key)
{
    const JsonItemRef holder(const_cast<cJSON*>(item), false);
    return JsonGetStringEx(holder, key, kJsonUnlimitedDepth);
}

} // namespace

ApiResult DecryptDataListByDax(const std::vector<std::wstring>& values,
                               std::vector<std::wstring>& results, CDaxHttpClient& client,
                               const CCredentialList& list, ManualResetEvent* cancel)
{
    // Must come before the early returns, which rely on it for the length. It also means values
    // and results have to be different vectors, since values is read afterwards.
    results.assign(values.size(), std::wstring());
    const std::wstring text = BuildDaxDecryptBatchRequest(DataListText(values), list);
    WarnPlainHttpOnce(client.GetUrl(kDaxKindMain), "decrypted buyer data");
    JsonItemRef json;
    if (ExecuteDaxRequest(g_DecryptErrorText, kDaxKindMain, L"", text, cancel, json, client) !=
            kApiOk ||
        json.Get() == nullptr)
        return kApiCancelled;
    const cJSON* decrypted = JsonFindItem(json, "data_decrypt_list", false, kJsonUnlimitedDepth);
    if (!cJSON_IsArray(decrypted))
        return kApiOk;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, decrypted)
    {
        const long long index = ApiCodeNumber(Member(item, "object_id"));
        // The number becomes an index, so it is checked while still signed: with three values 0 to
        // 2 pass, while -1 and 3 end the call.
        if (index < 0 || index >= static_cast<long long>(values.size())) {
            LogError("decryption answer names object %lld of %zu", index, values.size());
            return kApiCancelled;
        }
        const bool failed = ApiCodeNumber(Member(item, "error_code")) != 0;
        // For values {"a", "b"}, an answer holding only object 1 with error code 0 and text "x"
        // gives {"", "x"}; with error code 5 it gives {"", "b"}.
        results[index] = failed ? values[index] : Member(item, "decrypted_data");
    }
    return kApiOk;
}
