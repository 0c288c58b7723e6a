#pragma once

// Batch decryption of a trade's protected values by the vendor's server
// ("dax.open.decrypt.batch"), for the detail views.

#include "net/CredentialList.h"
#include "net/DaxHttpClient.h"

#include <string>
#include <vector>

/// Sends the values as one list (object ids 0, 1, ... in order),
/// synchronously with g_DecryptErrorText. results gets one entry per value:
/// the decrypted text, the value itself when the server reports an error code
/// for it, empty when the answer does not mention it. kApiCancelled on any
/// failure, also when the answer names an object id outside the list (the
/// entries set before it stay); else 0. The cancel event ends the retry waits.
ApiResult DecryptDataListByDax(const std::vector<std::wstring>& values,
                               std::vector<std::wstring>& results,
                               CDaxHttpClient& client = g_DaxRestClient,
                               const CCredentialList& list = g_CredentialList,
                               ManualResetEvent* cancel = nullptr);
