#pragma once

// Reply parsers that turn a raw UTF-8 answer into a platform result code, an
// error text and, on success, the parsed document. One function per family of
// answer (the platform, the vendor's server, Doudian, the print-data service);
// the clients' ParseResult operations call them. A parser never throws: every
// outcome is a code. Each starts by clearing the error text, and hands the
// document out only with kApiOk. Any thread.

#include "common/JsonItemRef.h"
#include "net/ApiResult.h"

#include <string>

/// Clears the error text, skips the leading bytes up to and including 0x20 (stopping at a NUL) and
/// parses the rest. On failure sets the error text to kNotJsonText and returns
/// kApiNotJson; otherwise kApiOk with the document in json.
ApiResult ParseAnswerJson(const std::string& reply, JsonItemRef& json, std::wstring& errorText);

/// "(" code ")" msg "(" subCode ")" subMsg: the error text of an error answer.
std::wstring ErrorAnswerText(const std::wstring& code, const std::wstring& msg,
                             const std::wstring& subCode, const std::wstring& subMsg);

/// A code text read as a decimal number: leading white space and a sign are
/// allowed, reading stops at the first non-digit, an empty text gives 0; values
/// beyond the 64-bit range saturate.
long long ApiCodeNumber(const std::wstring& text);

/// The result code of a platform error answer with that code and sub-code.
ApiResult MapPlatformError(long long code, const std::wstring& subCode);

/// Error codes of the Doudian and Pinduoduo routers: 10019 is an invalid
/// session, 52101-52103, 70031, 70033 and 70036 the call limit, anything else
/// kApiCancelled.
ApiResult MapRouterErrorCode(long long code);

/// Platform answers: "error_response" is mapped by code and sub-code; another
/// first member must contain "response"; an "item_update_response" without
/// "item" is a platform-side error.
ApiResult ParsePlatformAnswer(const std::string& reply, JsonItemRef& json, std::wstring& errorText);

/// The vendor's server: like the platform, but every error answer is
/// kApiCancelled and there is no item-update rule.
ApiResult ParseDaxServerAnswer(const std::string& reply, JsonItemRef& json,
                               std::wstring& errorText);

/// Doudian: "code" 10000 is success; 10019 is an invalid session, the call-limit
/// codes are kApiCallLimit, anything else kApiCancelled.
ApiResult ParseDoudianAnswer(const std::string& reply, JsonItemRef& json, std::wstring& errorText);

/// The print-data service: "code" 1000 is success; otherwise "msg" is the error
/// text and the code kApiCancelled.
ApiResult ParsePrintDataAnswer(const std::string& reply, JsonItemRef& json,
                               std::wstring& errorText);
