#pragma once

// A free-text address split by the vendor's server ("dax.address.parse").

#include "net/CredentialList.h"
#include "net/DaxHttpClient.h"

#include <string>

class ManualResetEvent;

struct DaxAddress {
    std::wstring name;
    std::wstring phone;
    std::wstring mobile;
    std::wstring province;
    std::wstring city;
    std::wstring area;
    std::wstring detail;
    std::wstring type;
};

/// Sends the text synchronously (errors into g_DaxErrorText); -1 on failure.
/// Otherwise 0, with the fields of the answer's "content" in address (a
/// field whose text is "null" is emptied); without "content" the address
/// stays as it was. The cancel event (may be null) ends the call early.
int ParseAddressByDax(const std::wstring& text, DaxAddress& address,
                      CDaxHttpClient& client = g_DaxRestClient,
                      const CCredentialList& list = g_CredentialList,
                      ManualResetEvent* cancel = nullptr);
