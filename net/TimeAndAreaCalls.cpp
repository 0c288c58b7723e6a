/*
 * Measures how far the local clock is from the platform's and fills the areas table from the
 * platform's list. Both calls build a request from the credential list, send it synchronously
 * through ExecuteTopRequest with no nick, and search the answer at unlimited depth. The area list
 * is written in several transactions, and a later failure removes what earlier ones committed,
 * because a partly filled table would count as complete at the next check.
 */
#include "net/TimeAndAreaCalls.h"

#include "common/JsonReadHelpers.h"
#include "common/Log.h"
#include "common/TimeTexts.h"
#include "db/DatabaseGlobals.h"
#include "db/SqlText.h"
#include "net/AccountCalls.h"
#include "net/ServiceRequests.h"

#include <limits>

namespace {

constexpr size_t kShortestTimeText = 16;

// Builds one complete statement ending in a semicolon, so that results can simply be appended to a
// batch. The order of keys must match the column list, and each value passes through SqlQuote
// because it comes from the answer.
std::string AreaInsert(const JsonItemRef& area)
{
    std::string sql = "insert into areas (area_id,area_type,area_name,parent_id,zip) values (";
    const char* keys[] = {"id", "type", "name", "parent_id", "zip"};
    for (const char* key : keys) {
        // Compares pointers, not text: it is true from the second key on and puts the comma
        // between values.
        if (key != keys[0])
            sql += ',';
        sql += SqlQuote(JsonGetStringA(area, key));
    }
    return sql + ");";
}

} // namespace

ApiResult TopTimeGet(int32_t* offset, CTaobaoClient& client, const CCredentialList& list)
{
    JsonItemRef answer;
    const ApiResult result = ExecuteTopRequest(g_AccountErrorText, L"", BuildTimeGetRequest(list),
                                               nullptr, answer, client);
    if (result != kApiOk)
        return result;
    const std::wstring time = JsonGetStringEx(answer, "time", kJsonUnlimitedDepth);
    int64_t difference = 0;
    if (time.size() >= kShortestTimeText) {
        // A platform time of 1060 against a local 1000 gives 60, so adding the offset to local
        // time yields platform time.
        const TimeValue platformTime = ParseDateTimeToTime(time.c_str());
        // -1 marks a date the calendar cannot hold, not a time.
        if (platformTime != -1)
            difference = platformTime - CurrentTime();
    }
    // A difference that does not fit 32 bits becomes 0, not the nearest limit.
    if (difference < std::numeric_limits<int32_t>::min() ||
        difference > std::numeric_limits<int32_t>::max())
        difference = 0;
    if (offset != nullptr)
        *offset = static_cast<int32_t>(difference);
    return kApiOk;
}

ApiResult TopTimeGet(int32_t* offset)
{
    return TopTimeGet(offset, g_TaobaoClient, g_CredentialList);
}

ApiResult SyncAreas(CTaobaoClient& client, CSQLite3DBEx& db, const CCredentialList& list)
{
    if (db.GetTable("select area_id,area_name from areas where parent_id=1;").numRows() > 0)
        return kApiOk;
    JsonItemRef answer;
    const ApiResult result = ExecuteTopRequest(g_AccountErrorText, L"", BuildAreasGetRequest(list),
                                               nullptr, answer, client);
    if (result != kApiOk)
        return result;
    const cJSON* areas = JsonFindItem(answer, "area", false, kJsonUnlimitedDepth);
    // Checked before any statement runs, so an answer without areas leaves the table untouched.
    if (!cJSON_IsArray(areas) || areas->child == nullptr)
        return kApiBadAnswer;

    // The delete shares the first batch's transaction, so old rows go only together with the
    // commit of the first new ones.
    std::string batch = "begin transaction;delete from areas;";
    int inBatch = 0;
    // A part of the list would stay for good: its provinces are in, so no
    // later start asks again. A batch that fails takes the earlier ones out
    // (the first one's failure leaves the table as it was).
    bool committed = false;
    const auto runBatch = [&] {
        const bool written = db.ExecDML(batch + "commit;") >= 0;
        // Later batches start without the delete, which would otherwise wipe the rows committed
        // before them.
        batch = "begin transaction;";
        inBatch = 0;
        if (written)
            return committed = true;
        LogError("the areas table could not be written");
        if (committed && db.ExecDML("delete from areas;") < 0)
            LogError("the areas written before could not be removed");
        return false;
    };
    for (cJSON* element = areas->child; element != nullptr; element = element->next) {
        batch += AreaInsert(JsonItemRef(element, false));
        // 450 areas are written as 200, 200 and 50, the last by the check after the loop.
        if (++inBatch == kAreaBatchSize && !runBatch())
            return kApiCancelled;
    }
    // With an exact multiple such as 400 nothing is left over, and no empty transaction is sent.
    if (inBatch > 0 && !runBatch())
        return kApiCancelled;
    return kApiOk;
}

ApiResult SyncAreas()
{
    return SyncAreas(g_TaobaoClient, g_SystemDB);
}
