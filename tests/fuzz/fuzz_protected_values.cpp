// Any bytes as a protected buyer field of a downloaded trade: the frames of
// every separator and the decryption with a shop secret that every version
// gets here (the platform's secret call stood in for).

#include "common/TextConversion.h"
#include "net/ApiResult.h"
#include "net/ProtectedValue.h"
#include "net/SecretCache.h"
#include "net/SecurityClient.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class FixedSecret : public CSecurityClient {
public:
    ApiResult GetSecret(const std::wstring& nick, int secretVersion, ManualResetEvent*,
                        SecretRecord& record) override
    {
        record.nick = nick;
        record.secretVersion = secretVersion;
        record.secret = "0123456789abcdef";
        return kApiOk;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring value = Utf8ToWide(std::string(reinterpret_cast<const char*>(data), size));
    for (const wchar_t separator : {L'$', L'~', L'\x01'}) {
        ProtectedValueParts parts;
        ParseProtectedValue(value, separator, parts);
        ParseProtectedValueDoubleEnd(value, separator, parts);
    }
    IsProtectedValue(value);
    SecretCache cache;
    FixedSecret provider;
    DecryptProtectedValue(value, L"甲店", cache, provider, "9381746529837465");
    return 0;
}
