#pragma once

// The request and answer of "cainiao.reachable.batchjudge": does the company
// deliver from the sender to the receiver? Pure functions; any thread.

#include "common/JsonItemRef.h"
#include "net/ApiResult.h"
#include "net/CallErrorText.h"
#include "net/CloudPrintApply.h"
#include "net/CredentialList.h"

#include <string>

/// The company serves the receiver, or the check itself could not be made.
inline constexpr ApiResult kReachable = 1;

/// The "data" parameter: the company code and one address pair with object
/// id "8", plus "oaid" and "order_id" when the query has an oaid. UTF-8 end to
/// end, compact, ends with a line feed.
std::wstring BuildReachableJudgeDataJson(const ReachableJudgeQuery& query);

/// The signed parameter text for the seller's account ("address_type" 1, the
/// program's name as the client description, the data); empty without a
/// credential entry.
std::wstring BuildReachableBatchJudgeRequest(const std::wstring& sellerNick,
                                             const ReachableJudgeQuery& query,
                                             const std::wstring& programName,
                                             const CCredentialList& list = g_CredentialList);

/// kReachable, or kApiCancelled with the reason when the answer says the
/// company does not serve the receiver, interrupts the application or carries
/// an error. errorText receives the reasons the family's error text shows (an
/// interrupt or an error), and is left alone otherwise.
ApiResult ReadReachableJudgeAnswer(const JsonItemRef& answer, std::wstring& reason,
                                   CCallErrorText& errorText);
