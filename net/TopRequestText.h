#pragma once

// The signed parameter text of one platform method, built the way every call
// wrapper builds it: initialise for a credential, set the method's parameters
// (empty values are left out), sign under that credential's secret and join.

#include "net/CredentialList.h"
#include "net/RequestParamsEx.h"

#include <functional>
#include <string>

using TopParamsFiller = std::function<void(CTOPRequestParams&)>;

/// For the credential entry (kind, name); empty when there is none.
std::wstring BuildTopRequest(int kind, const std::wstring& name, const wchar_t* method,
                             const TopParamsFiller& fill,
                             const CCredentialList& list = g_CredentialList);
/// For the seller's shop account (kind 1, keyed by nick); empty when the
/// account has no credential entry.
std::wstring BuildShopTopRequest(const std::wstring& sellerNick, const wchar_t* method,
                                 const TopParamsFiller& fill,
                                 const CCredentialList& list = g_CredentialList);
/// For the program's own application entry; empty when it is missing.
std::wstring BuildAppTopRequest(const wchar_t* method, const TopParamsFiller& fill,
                                const CCredentialList& list = g_CredentialList);
