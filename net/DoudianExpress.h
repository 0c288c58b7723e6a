#pragma once

// The one Doudian method the program calls: which express companies can
// deliver the shop's orders from the sender's address, and which Doudian
// recommends ("logistics.getRecommendedAndDeliveryExpressByOrder").

#include "common/JsonItemRef.h"
#include "net/AddressParts.h"
#include "net/CredentialList.h"
#include "net/DoudianClient.h"

#include <string>
#include <vector>

struct DoudianExpressQuery {
    AddressParts senderAddress;
    /// The chosen e-waybill template's company; carried, not sent.
    std::wstring cpCode;
    std::vector<std::wstring> orderIds;
};

/// The signed text, or empty when the shop has no Doudian credential (kind 7).
std::wstring
BuildLogisticsRecommendedExpressRequest(const std::wstring& nick, const DoudianExpressQuery& query,
                                        const CCredentialList& list = g_CredentialList);

/// Builds and executes the method with g_DoudianCallError; on 0 json holds
/// the whole answer.
ApiResult LogisticsGetRecommendedExpress(const std::wstring& nick, const DoudianExpressQuery& query,
                                         ManualResetEvent* cancel, JsonItemRef& json,
                                         CDoudianClient& client = g_DoudianClient,
                                         const CCredentialList& list = g_CredentialList);
