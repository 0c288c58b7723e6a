// The lenient Base64 decoder over arbitrary bytes; what it decodes must
// encode and decode back to itself.
#include "common/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// Runs the input through each decoder: two must agree on the decoded length, the bytes must
// survive a round trip, and the zero-terminated pair is run with its results ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string bytes = Base64DecodeToBytes(text);
    // Integer division comes first: 7 characters allow 1 * 3 + 2 = 5 bytes.
    if (bytes.size() > size / 4 * 3 + 2)
        std::abort();

    CBase64 base64;
    base64.Decode(text.data(), text.size());
    if (base64.DataLength() != bytes.size() || base64.TextLength() > size)
        std::abort();

    std::wstring encoded = Base64EncodeToString(bytes.data(), static_cast<long long>(bytes.size()));
    if (!bytes.empty() && Base64DecodeToBytes(std::string(encoded.begin(), encoded.end())) != bytes)
        std::abort();

    // The fuzz input has no closing NUL of its own, so these readers get a copy.
    std::string zeroTerminated(text);
    Base64DecodeToStringA(zeroTerminated.c_str());
    Base64DecodeToString(zeroTerminated.c_str());
    return 0;
}
