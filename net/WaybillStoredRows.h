#pragma once

// The rows the waybill service's answers leave in the trade database: a
// seller's subscriptions (cainiao_waybill) and the standard cloud-print
// templates (cainiao_cloudprint_templates, type 1). Readers take the rows out
// of an answer; writers build one statement text that replaces the stored
// rows in a single transaction. Pure functions; any thread.

#include "common/JsonItemRef.h"

#include <optional>
#include <string>
#include <vector>

struct WaybillSubscriptionRow {
    std::wstring cp_code;
    int cp_type = 0;
    /// The subscription object printed as JSON, Base64-encoded.
    std::wstring apply_subscription_info;
};

struct StdTemplateRow {
    std::wstring cp_code;
    std::wstring templateid;
    std::wstring templatename;
    std::wstring templateurl;
    int waybill_type = 0;
};

/// One row per element of the first "waybill_apply_subscription_info" array;
/// nothing when the answer has no such array (the stored rows must stay).
std::optional<std::vector<WaybillSubscriptionRow>>
ReadWaybillSubscriptionRows(const JsonItemRef& answer);

/// One row per "standard_template_do" element of each element of the first
/// "standard_template_result" array; nothing when that array is missing.
std::optional<std::vector<StdTemplateRow>> ReadStdTemplateRows(const JsonItemRef& answer);

/// "begin transaction;", the delete of the seller's rows, one insert per row,
/// "commit;".
std::wstring BuildReplaceWaybillSubscriptionsSql(const std::wstring& sellerNick,
                                                 const std::vector<WaybillSubscriptionRow>& rows);

/// The same for the type-1 template rows (empty seller nick and keys).
std::wstring BuildReplaceStdTemplatesSql(const std::vector<StdTemplateRow>& rows);
