// Any bytes as a JSON answer: parse, look values up, read keys, free. The
// tree must be cJSON's own but for long integers turned into raw digits.

#include "common/JsonParse.h"
#include "common/JsonReadHelpers.h"
#include "common/JsonWriteHelpers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Walks both trees side by side; aborts where they differ other than a
// number that became a raw item of the same value.
void CheckSameAsCjson(const cJSON* ours, const cJSON* plain)
{
    std::vector<std::pair<const cJSON*, const cJSON*>> pending{{ours, plain}};
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        if ((a == nullptr) != (b == nullptr))
            std::abort();
        if (a == nullptr)
            continue;
        const int typeA = a->type & 0xFF;
        const int typeB = b->type & 0xFF;
        const bool kept = typeA == cJSON_Raw && typeB == cJSON_Number &&
                          a->valuedouble == b->valuedouble && a->valuestring != nullptr;
        if (typeA != typeB && !kept)
            std::abort();
        pending.emplace_back(a->next, b->next);
        pending.emplace_back(a->child, b->child);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SanitizeJsonBackslashes(bytes);
    const JsonItemRef root = JsonParse(bytes);
    const JsonItemRef plain(cJSON_ParseWithLength(bytes.data(), bytes.size()), true);
    if ((root.Get() == nullptr) != (plain.Get() == nullptr))
        std::abort();
    if (root.Get() == nullptr)
        return 0;
    CheckSameAsCjson(root.Get(), plain.Get());
    const JsonItemRef first(root.Get()->child, false);
    JsonGetString(root, "code");
    JsonGetStringA(root, "msg");
    JsonGetStringEx(first, "sub_code", 2);
    JsonGetStringAEx(first, "total_results", 1);
    JsonItemKeyName(JsonItemRef(JsonFindInFirstChildren(root, "error_response"), false));
    JsonItemPrint(first);
    for (const cJSON* item = root.Get()->child; item != nullptr; item = item->next) {
        JsonItemToString(item);
        JsonItemToStringA(item);
    }
    return 0;
}
