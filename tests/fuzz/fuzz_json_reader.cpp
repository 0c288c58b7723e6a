// Any bytes as a JSON answer: parse, look values up, read keys, free.

#include "common/JsonReadHelpers.h"
#include "common/JsonWriteHelpers.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SanitizeJsonBackslashes(bytes);
    const JsonItemRef root(cJSON_ParseWithLength(bytes.data(), bytes.size()), true);
    if (root.Get() == nullptr)
        return 0;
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
