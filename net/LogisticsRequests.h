#pragma once

// Request texts of the platform's sending methods: offline sending with a
// waybill number (optionally with identification codes), sending without
// logistics, delivery by the seller's courier, re-sending, and the list of
// logistics companies. Each returns the signed parameter text, or the empty
// text when the credential entry is missing. Pure; any thread.

#include "net/CredentialList.h"

#include <string>
#include <vector>

/// "consign_pkgs": one package with "out_sid" and "company_code", both always
/// present. UTF-8, compact, ends with a line feed.
std::wstring BuildConsignPkgsJson(const std::wstring& outSid, const std::wstring& companyCode);

/// The "feature" of offline sending with identification codes: each sub-order
/// id with ":1", joined by "|"; the tid alone when the trade has at most one
/// sub-order row.
std::wstring BuildIdentCodeFeature(const std::wstring& tid, const std::vector<std::wstring>& oids);

/// "alibaba.ascp.logistics.offline.send". subTid (comma-separated sub-order
/// ids) and feature are sent only when given and not empty.
std::wstring BuildLogisticsOfflineSendRequest(const std::wstring& sellerNick,
                                              const std::wstring& tid, const wchar_t* subTid,
                                              const std::wstring& outSid,
                                              const std::wstring& companyCode,
                                              const wchar_t* feature,
                                              const CCredentialList& list = g_CredentialList);
/// "taobao.logistics.dummy.send" with the tid only.
std::wstring BuildLogisticsDummySendRequest(const std::wstring& sellerNick, const std::wstring& tid,
                                            const CCredentialList& list = g_CredentialList);
/// "alibaba.ascp.logistics.seller.send".
std::wstring BuildLogisticsSellerSendRequest(const std::wstring& sellerNick,
                                             const std::wstring& tid,
                                             const std::wstring& deliveryMobile,
                                             const std::wstring& deliveryName,
                                             const std::wstring& feature,
                                             const CCredentialList& list = g_CredentialList);
/// "alibaba.ascp.logistics.consign.resend" with the tid and the new package.
std::wstring BuildLogisticsConsignResendRequest(const std::wstring& sellerNick,
                                                const std::wstring& tid, const std::wstring& outSid,
                                                const std::wstring& companyCode,
                                                const CCredentialList& list = g_CredentialList);
/// "alibaba.ascp.logistics.cp.get" under the program's own application
/// entry, asking for the companies of offline sending.
std::wstring BuildLogisticsCpGetRequest(const CCredentialList& list = g_CredentialList);
