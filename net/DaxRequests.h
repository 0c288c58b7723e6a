#pragma once

// The signed parameter texts of the vendor server's "dax" methods. Each
// builder returns an empty text when the credential it signs with is missing
// (the seller's entry, or the program's own main application entry); empty
// values are left out.

#include "common/TopApiUseCounters.h"
#include "db/AppUserSession.h"
#include "net/CredentialList.h"

#include <string>

/// "dax.jdptbtrades.get": one page of 80 relayed trades modified since start, oldest first.
std::wstring BuildDaxJdpTbTradesGetRequest(const std::wstring& sellerNick,
                                           const std::wstring& startModified, int pageNo,
                                           const CCredentialList& list = g_CredentialList);
/// "dax.jdptbtradescount.get": how many relayed trades were modified since start.
std::wstring BuildDaxJdpTbTradesCountGetRequest(const std::wstring& sellerNick,
                                                const std::wstring& startModified,
                                                const CCredentialList& list = g_CredentialList);
/// "dax.topapiuse.get": the account's allowance and reported usage; carries
/// the login's tokens. productCode is sent as "appver".
std::wstring BuildDaxTopApiUseGetRequest(const AppUserSession& login,
                                         const std::wstring& productCode,
                                         const CCredentialList& list = g_CredentialList);
/// "dax.topapiuse.add": reports the account's counted calls.
std::wstring BuildDaxTopApiUseAddRequest(const std::wstring& userId,
                                         const TopApiCounterValues& counters,
                                         const CCredentialList& list = g_CredentialList);
/// "dax.address.parse": splits a free-text address.
std::wstring BuildDaxAddressParseRequest(const std::wstring& text,
                                         const CCredentialList& list = g_CredentialList);
/// "dax.open.decrypt.batch": decrypts the JSON list of protected values.
std::wstring BuildDaxDecryptBatchRequest(const std::wstring& dataList,
                                         const CCredentialList& list = g_CredentialList);
