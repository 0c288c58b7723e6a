// Any bytes as a peer's answer: the envelope readers of the platform, the
// vendor, Doudian and the print-data service map them to a code and an error
// text, and the log masks run over them.

#include "net/AnswerNumber.h"
#include "net/ApiAnswerParser.h"
#include "net/LogMask.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply(reinterpret_cast<const char*>(data), size);
    for (auto* parse : {&ParseAnswerJson, &ParsePlatformAnswer, &ParseDaxServerAnswer,
                        &ParseDoudianAnswer, &ParsePrintDataAnswer}) {
        JsonItemRef json;
        std::wstring errorText;
        parse(reply, json, errorText);
        if (json.Get() != nullptr) {
            int count = 0;
            ReadAnswerCount(json.Get()->child, count);
        }
    }
    MaskPrivateMembers(reply);
    MaskCredentialMembers(reply);
    MaskCredentialParams(reply);
    MaskPrivateParams(reply);
    return 0;
}
