#pragma once

// Sending a signed form text through a client, synchronously or queued. A
// text that carries a shop's token is not sent when the client's URL for the
// kind is plain HTTP to a host that is not loopback: it fails as a transfer
// would, with TokenInClearText.

#include "common/JsonItemRef.h"
#include "net/ApiResult.h"
#include "net/AsyncRequestRecord.h"

#include <memory>
#include <string>

/// One synchronous send of the wide text as UTF-8 with the form header;
/// errorText receives the parse's error text (see CDaxHttpClientBase::SendSync).
ApiResult SendFormTextSync(CDaxHttpClientBase& client, int kind, const std::wstring& text,
                           ManualResetEvent* cancel, JsonItemRef& json, std::wstring& errorText);

/// A queued form post of the client: its form header block and the UTF-8
/// body, with the caller's completion and the number of retries allowed.
/// Null when the body may not go to the address; the completion has then
/// run already.
std::shared_ptr<AsyncRequestRecord> MakeFormRequestRecord(CDaxHttpClientBase& client, int kind,
                                                          std::string body, ApiCallback callback,
                                                          void* userData, ManualResetEvent* cancel,
                                                          int retries);
