#pragma once

// Request texts of the waybill service's methods that carry no document of
// their own. Each returns the signed parameter text, or the empty text when
// the credential entry is missing. Pure; any thread.

#include "net/CredentialList.h"

#include <string>

/// "cainiao.waybill.ii.search" for the seller, without a company: every
/// subscribed company is listed.
std::wstring BuildWaybillIiSearchRequest(const std::wstring& sellerNick,
                                         const CCredentialList& list = g_CredentialList);
/// "cainiao.cloudprint.stdtemplates.get" under the program's own application
/// entry.
std::wstring BuildCloudPrintStdTemplatesGetRequest(const CCredentialList& list = g_CredentialList);
/// "cainiao.waybill.ii.cancel" of one waybill of the seller.
std::wstring BuildWaybillIiCancelRequest(const std::wstring& sellerNick, const std::wstring& cpCode,
                                         const std::wstring& waybillCode,
                                         const CCredentialList& list = g_CredentialList);
