/*
 * Turns a raw reply into a result code, an error text and, on success, a parsed document. The four
 * reply parsers first run ParseAnswerJson into a local document, then judge it by the name of the
 * root's first member or by its "code" value. Except for the print-data service, error answers are
 * read into ErrorFields to build the text; for the platform and Doudian the code number then picks
 * the result. The document moves to the caller's json just before kApiOk is returned, so on other
 * results json keeps what it held.
 */
#include "net/ApiAnswerParser.h"

#include "common/JsonParse.h"
#include "common/JsonReadHelpers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwctype>
#include <strings.h>

namespace {

bool EqualsNoCase(const std::wstring& text, const wchar_t* ascii)
{
    size_t i = 0;
    for (; i < text.size() && ascii[i] != L'\0'; ++i)
        if (std::towlower(text[i]) != std::towlower(ascii[i]))
            return false;
    // Both must end together, otherwise a mere prefix such as "CD0" would count as equal to
    // "CD01".
    return i == text.size() && ascii[i] == L'\0';
}

// Matches "isp." anywhere in the sub-code, case-sensitively.
bool HasIspSubCode(const std::wstring& subCode)
{
    return subCode.find(L"isp.") != std::wstring::npos;
}

// The key of the root object's first member; empty for other roots.
const char* FirstMemberName(const cJSON* root)
{
    if (!cJSON_IsObject(root) || root->child == nullptr || root->child->string == nullptr)
        return "";
    return root->child->string;
}

// Looks at the whole depth beneath the item. The temporary reference must not take ownership,
// because the document still holds the item and callers read several members from it in turn.
std::wstring Member(const cJSON* holderItem, const char* key)
{
    const JsonItemRef holder(const_cast<cJSON*>(holderItem), false);
    return JsonGetStringEx(holder, key, kJsonUnlimitedDepth);
}

struct ErrorFields {
    std::wstring code;
    std::wstring msg;
    std::wstring subCode;
    std::wstring subMsg;
};

// Reads an error answer's four values beneath the item; "error_code" stands
// in when "code" is empty.
ErrorFields ReadErrorFields(const cJSON* item)
{
    ErrorFields fields{Member(item, "code"), Member(item, "msg"), Member(item, "sub_code"),
                       Member(item, "sub_msg")};
    if (fields.code.empty())
        fields.code = Member(item, "error_code");
    return fields;
}

std::wstring ErrorText(const ErrorFields& fields)
{
    return ErrorAnswerText(fields.code, fields.msg, fields.subCode, fields.subMsg);
}

enum class AnswerShape { kError, kResponse, kOther };

// The error test has to come first, since "error_response" also contains "response". It ignores
// case, but the second test does not: "Error_Response" is an error, while "Trade_Response" is
// kOther.
AnswerShape ShapeOf(const char* firstName)
{
    if (strcasecmp(firstName, "error_response") == 0)
        return AnswerShape::kError;
    return std::strstr(firstName, "response") != nullptr ? AnswerShape::kResponse
                                                         : AnswerShape::kOther;
}

} // namespace

ApiResult ParseAnswerJson(const std::string& reply, JsonItemRef& json, std::wstring& errorText)
{
    errorText.clear();
    // The answer is read as a C text: it ends at its first NUL.
    const size_t end = std::min(reply.find('\0'), reply.size());
    // Skips control characters as well as blanks. The cast to unsigned char matters where char is
    // signed: bytes from 0x80 up would otherwise be negative and be skipped too.
    size_t start = 0;
    while (start < end && static_cast<unsigned char>(reply[start]) <= 0x20)
        ++start;
    JsonItemRef root = JsonParse(std::string_view(reply).substr(start, end - start));
    if (root.Get() == nullptr) {
        errorText = kNotJsonText;
        return kApiNotJson;
    }
    json = std::move(root);
    return kApiOk;
}

std::wstring ErrorAnswerText(const std::wstring& code, const std::wstring& msg,
                             const std::wstring& subCode, const std::wstring& subMsg)
{
    return L"(" + code + L")" + msg + L"(" + subCode + L")" + subMsg;
}

long long ApiCodeNumber(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        const int digit = text[i] - L'0';
        // Tests before multiplying, so value cannot overflow. After 922337203685477580 a digit 7
        // still fits and gives LLONG_MAX, while a digit 8 saturates. With a minus sign that
        // saturation gives LLONG_MIN, which is exactly the value written.
        if (value > (LLONG_MAX - digit) / 10)
            return negative ? LLONG_MIN : LLONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// The order of the tests decides when several apply: the session and call-limit codes win over the
// sub-code, and an "isp." sub-code wins over code 15. Code 15 with "isp.x" therefore gives
// kApiIspError, which the senders repeat, and not kApiErrorHigh.
ApiResult MapPlatformError(long long code, const std::wstring& subCode)
{
    if (code == 26 || code == 27 || code == 53)
        return kApiSessionInvalid;
    if (code == 7)
        return kApiCallLimit;
    if (HasIspSubCode(subCode))
        return kApiIspError;
    if (code == 15) {
        if (EqualsNoCase(subCode, L"isv.trade-hold"))
            return kApiTradeHold;
        if (EqualsNoCase(subCode, L"CD01") || EqualsNoCase(subCode, L"OTHER_CONSIGN_FAIL"))
            return kApiConsignRefused;
        return kApiErrorHigh;
    }
    // Compared unsigned: a negative code counts as above 100.
    return code < 0 || code > 100 ? kApiErrorHigh : kApiError;
}

ApiResult ParsePlatformAnswer(const std::string& reply, JsonItemRef& json, std::wstring& errorText)
{
    JsonItemRef document;
    if (ParseAnswerJson(reply, document, errorText) != kApiOk)
        return kApiNotJson;
    // Points into the document's own memory, so document has to keep the tree while the name is in
    // use.
    const char* firstName = FirstMemberName(document.Get());
    switch (ShapeOf(firstName)) {
    case AnswerShape::kError: {
        const ErrorFields fields = ReadErrorFields(document.Get()->child);
        errorText = ErrorText(fields);
        return MapPlatformError(ApiCodeNumber(fields.code), fields.subCode);
    }
    // The error text stays empty here, as ParseAnswerJson cleared it; the code alone tells what
    // happened.
    case AnswerShape::kOther:
        return kApiBadAnswer;
    case AnswerShape::kResponse:
        break;
    }
    // Looks for "item" directly beneath the response, unlike Member, which searches at any depth.
    // Since kApiIspError is a retry code, an empty update answer can be repeated.
    if (std::strcmp(firstName, "item_update_response") == 0 &&
        cJSON_GetObjectItemCaseSensitive(document.Get()->child, "item") == nullptr) {
        errorText = kItemUpdateEmptyText;
        return kApiIspError;
    }
    json = std::move(document);
    return kApiOk;
}

ApiResult ParseDaxServerAnswer(const std::string& reply, JsonItemRef& json, std::wstring& errorText)
{
    JsonItemRef document;
    if (ParseAnswerJson(reply, document, errorText) != kApiOk)
        return kApiNotJson;
    switch (ShapeOf(FirstMemberName(document.Get()))) {
    case AnswerShape::kError:
        // The answer's own code and sub-code survive just in this text, because the result is the
        // same for each error answer.
        errorText = ErrorText(ReadErrorFields(document.Get()->child));
        return kApiCancelled;
    case AnswerShape::kOther:
        return kApiBadAnswer;
    case AnswerShape::kResponse:
        break;
    }
    json = std::move(document);
    return kApiOk;
}

ApiResult ParseDoudianAnswer(const std::string& reply, JsonItemRef& json, std::wstring& errorText)
{
    JsonItemRef document;
    if (ParseAnswerJson(reply, document, errorText) != kApiOk)
        return kApiNotJson;
    // Success is decided on the text and the error mapping on the number. An answer with none of
    // the four members has the error text "()()" and the number 0, which maps to kApiCancelled.
    const std::wstring code = Member(document.Get(), "code");
    if (code == L"10000") {
        json = std::move(document);
        return kApiOk;
    }
    // Filled in the order code, msg, subCode, subMsg. "error_code" does not stand in for an empty
    // code here, unlike in ReadErrorFields.
    const ErrorFields fields{code, Member(document.Get(), "msg"),
                             Member(document.Get(), "sub_code"), Member(document.Get(), "sub_msg")};
    errorText = ErrorText(fields);
    return MapRouterErrorCode(ApiCodeNumber(code));
}

ApiResult MapRouterErrorCode(long long code)
{
    switch (code) {
    case 10019:
        return kApiSessionInvalid;
    case 52101:
    case 52102:
    case 52103:
    case 70031:
    case 70033:
    case 70036:
        return kApiCallLimit;
    default:
        return kApiCancelled;
    }
}

ApiResult ParsePrintDataAnswer(const std::string& reply, JsonItemRef& json, std::wstring& errorText)
{
    JsonItemRef document;
    if (ParseAnswerJson(reply, document, errorText) != kApiOk)
        return kApiNotJson;
    if (Member(document.Get(), "code") == L"1000") {
        json = std::move(document);
        return kApiOk;
    }
    // The plain message without its code; it is empty when the answer has no "msg".
    errorText = Member(document.Get(), "msg");
    return kApiCancelled;
}
