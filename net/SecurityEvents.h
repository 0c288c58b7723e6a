#pragma once

// The security events the platform requires, posted as signed forms to its
// gateway (a setting): a login per restored or newly stored shop, an order
// access per fetched trade, a batch log per trade list page and a decrypt per
// decrypted receiver. They go only when both the public address and the
// audit-log session id are known; the posts are queued on the HTTP pool and
// their replies never read. Any thread, once start-up has set the credential.

#include "net/SecurityEventParams.h"

#include <string>
#include <vector>

/// The header lines of every event post and of the public-address lookups.
inline constexpr const char* kSecurityEventHeader =
    "Accept: */*\r\nContent-Type: application/x-www-form-urlencoded\r\nUser-Agent: Mozilla/5.0";

/// Queues one form POST (URL and body in the ANSI code page); returns 0.
int PostSecurityEvent(const std::wstring& url, const std::wstring& body);

/// "/event/login" for the seller. Each sender returns 0, sent or skipped.
int ReportLoginEvent(const std::wstring& nick);
/// "/event/Order" with the trade id text; nothing is sent for an empty text.
int ReportOrderEvent(const std::wstring& nick, const std::wstring& tradeIds);
/// "/event/Decrypt" for one trade and the platform's request id of the decrypt call.
int ReportDecryptEvent(const std::wstring& nick, const std::wstring& orderId,
                       const std::wstring& topRequestId);
/// "/event/batchLog" with one record per id of the comma-separated text
/// (double quotes group an item); empty ids are skipped, and nothing is sent
/// when none remain.
int ReportBatchOrderLog(const std::wstring& nick, const std::wstring& tradeIds);

/// The batch log's "data": a JSON array of one object per record, its string
/// members in key order without "appKey", escaped as JSON.
std::wstring BuildBatchLogData(const std::vector<SecurityEventParams>& records);
