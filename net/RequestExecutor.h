#pragma once

// The executors' shared steps: a request text left empty by its builder (no
// credential for the account) is refused with a message naming the account;
// a failed send hands its error text to the call family's text.

#include "net/ApiResult.h"
#include "net/CallErrorText.h"

#include <functional>
#include <string>

class CDaxHttpClientBase;

/// Empty text: the client's and the family's error text become
/// NoLoginDataText(nick), nothing is sent and kApiNoLoginData is returned.
/// Otherwise send(callError) runs; on failure its own error text (or, for a
/// failed transfer, which has none, the client's last one) goes to errorText.
ApiResult ExecuteWithLoginCheck(CCallErrorText& errorText, const std::wstring& nick,
                                const std::wstring& text, CDaxHttpClientBase& client,
                                const std::function<ApiResult(std::wstring& callError)>& send);
