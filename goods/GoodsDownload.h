#pragma once

// The goods download of a stock account: the shop's goods of the six item
// states, page after page of 200, into table shortitem of the account's
// goods database. A good not stored yet is inserted, one whose platform
// modification time changed is updated (dbstate 2), any other only gets
// dbstate 1 and a new dbmodified. Each page is written in one transaction.
//
// The platform lists at most 100 pages of one query; past them the listing
// starts again at page 1 for the goods modified up to the last one handled.
//
// Runs on the download dialog's worker thread; it reports through the sink
// and tests the stop event before each page and between states.

#include "common/JobSink.h"
#include "common/JsonItemRef.h"
#include "common/StopEvent.h"
#include "db/ShortItemRecord.h"
#include "net/ApiResult.h"
#include "net/ShopItemCalls.h"

#include <functional>
#include <string>

class CUserStockDB;

/// The states in the order they are downloaded.
inline constexpr int kDownloadedGoodsStates[6] = {32, 1, 2, 4, 8, 16};
inline constexpr int kGoodsPageSize = 200;
/// The deepest page the platform lists for one query.
inline constexpr int kGoodsPageWindow = 100;

/// The state's name in the log ("未知" for any other state).
const wchar_t* GoodsStateName(int state);

/// A good of the answer as a goods row of the state.
ShortItemRecord ReadShortItem(const cJSON* good, int state);

/// One page request; on failure errorText gets what the request left.
using GoodsPageRequest = std::function<ApiResult(const ShopItemQuery& query, JsonItemRef& answer,
                                                 std::wstring& errorText)>;

/// The platform's page request for the nick (DownloadShopItems); cancel
/// ends a running request.
GoodsPageRequest
PlatformGoodsPageRequest(const std::wstring& nick, ManualResetEvent* cancel,
                         const PlatformCallContext& context = DefaultPlatformCallContext());

class CGoodsDownload {
public:
    using DatabaseFinder = std::function<CUserStockDB*(const std::wstring& nick)>;

    CGoodsDownload(std::wstring nick, DatabaseFinder findDatabase, GoodsPageRequest request,
                   IJobSink& sink, const CStopEvent& stop);

    /// The whole job: every state, with the first and last lines.
    void Run();
    /// One state; 0, or kApiCancelled when stopped before a page.
    ApiResult DownloadItemsOfState(int state);

    /// Goods handled over all states.
    int RunningCount() const { return m_runningCount; }

private:
    /// Stores the page's goods in one transaction, leaving out (with a line)
    /// a good without its id or of another shop; false when the answer holds
    /// no goods array or the page could not be written (none of it stays).
    bool StorePage(CUserStockDB& db, const JsonItemRef& answer, int state, int page,
                   int& stateCount, std::wstring& lastModified);
    void Log(std::wstring text);
    void LogAndStatus(std::wstring text);

    std::wstring m_nick;
    DatabaseFinder m_findDatabase;
    GoodsPageRequest m_request;
    IJobSink& m_sink;
    const CStopEvent& m_stop;
    int m_runningCount = 0;
};
