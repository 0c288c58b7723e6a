// Any bytes as the texts the program keeps and reads back, which a damaged
// or foreign file may hold: report layouts, custom conditions, waybill
// subscriptions, protected cipher texts, authorisation-code files and the
// waybill service's answer.

#include "common/JsonParse.h"
#include "common/ReportLayout.h"
#include "common/TextConversion.h"
#include "net/AuthCodeFileImport.h"
#include "net/CloudPrintApplyJson.h"
#include "net/SecretText.h"
#include "net/WaybillSubscriptionParser.h"
#include "search/ConditionItemsXml.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring text = Utf8ToWide(bytes);
    ReadReportLayoutXml(bytes);
    ReadConditionItems(text);
    WaybillSubscription subscription;
    ParseWaybillSubscriptions(text, subscription);
    DecryptSecretText(text, "0123456789abcdef", "fedcba9876543210");
    SplitAuthCodeLines(bytes);
    const JsonItemRef answer = JsonParse(bytes);
    if (answer.Get() != nullptr) {
        CloudPrintApplyResponse response;
        ReadCloudPrintApplyAnswer(answer, response);
    }
    return 0;
}
