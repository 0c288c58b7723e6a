/*
 * Walks the rows of an import file, asks the platform for each buyer's open uid and writes the
 * nick to local trade rows. Run frames the job with its log lines, ImportRows reads the file and
 * hands each row with a nick to CheckRow, which picks the way by order or by nick. Both ways get
 * the uid from AskUid and pass the outcome of the write to ReportWrite. A row that fails is logged
 * and the loop goes on with the next.
 */
#include "search/BuyerNickUidImport.h"

#include "common/JsonReadHelpers.h"
#include "db/UserDB.h"
#include "net/ServiceRequests.h"
#include "search/ImportTitleRow.h"
#include "search/TradeDBWrites.h"

#include <cjson/cJSON.h>

namespace {

// The first entry of open_uids: an array's first element, or the first
// element of the list an object wraps.
const cJSON* FirstOpenUid(const cJSON* openUids)
{
    const cJSON* first = openUids ? openUids->child : nullptr;
    // For {"list":[{"buyer_open_uid":"x"}]} the child is the inner array, so one more step down
    // reaches the entry. An empty array gives null, which AskUid reports as a missing open_uids.
    if (first && cJSON_IsObject(openUids) && cJSON_IsArray(first))
        first = first->child;
    return first;
}

} // namespace

CBuyerNickUidImport::CBuyerNickUidImport(IJobSink& sink, const CStopEvent& stop,
                                         ManualResetEvent* cancel,
                                         const PlatformCallContext& context)
    : m_sink(sink), m_stop(stop), m_cancel(cancel), m_context(context)
{
}

int CBuyerNickUidImport::Run(const BuyerNickImportJob& job, const ImportMessageFn& showMessage)
{
    m_sink.Log(LogSeverity::Info, L"开始导入买家旺旺+订单号检测订单");
    ImportRows(job, showMessage);
    const wchar_t* last = m_stop.IsSet() ? L"退出检测" : L"完成检测";
    m_sink.Log(LogSeverity::Info, last);
    m_sink.SetStatus(0, last);
    return 0;
}

void CBuyerNickUidImport::ImportRows(const BuyerNickImportJob& job,
                                     const ImportMessageFn& showMessage)
{
    CsvRowList rows;
    if (!ImportFileRows(job.filePath, showMessage, rows)) {
        m_sink.Log(LogSeverity::Error, L"解析csv文件失败");
        return;
    }
    // When both settings name the same column, the nick must not be sent as an order number, so
    // the rows are checked by nick alone.
    const int orderColumn = job.orderColumn == job.nickColumn ? -1 : job.orderColumn;
    // Row 0 is the title row; with no rows, or only a title, the body does not run.
    for (size_t i = 1; i < rows.size(); ++i) {
        // The stop event is looked at between rows only, so a row already begun still gets its
        // write and its log lines.
        if (m_stop.IsSet()) {
            m_sink.Log(LogSeverity::Error, L"取消任务");
            return;
        }
        const std::wstring& nick = CellAt(rows[i], job.nickColumn);
        if (nick.empty()) {
            m_sink.Log(LogSeverity::Error, L"读取买家旺旺为空，跳过一行");
            continue;
        }
        CheckRow(nick, CellAt(rows[i], orderColumn));
    }
}

void CBuyerNickUidImport::CheckRow(const std::wstring& nick, const std::wstring& tid)
{
    if (tid.empty())
        CheckByNick(nick);
    else
        CheckByOrder(nick, tid);
}

void CBuyerNickUidImport::CheckByOrder(const std::wstring& nick, const std::wstring& tid)
{
    std::wstring reason;
    const std::wstring uid =
        AskUid(BuildOpenUidGetByOrderRequest(nick, tid, *m_context.credentials), reason);
    if (uid.empty()) {
        m_sink.Log(LogSeverity::Error, L"订单：" + tid + L" 买家旺旺：" + nick +
                                           L" 生成ID返回错误：" + reason + L"\r\n");
        return;
    }
    m_sink.Log(LogSeverity::Info,
               L"订单:" + tid + L" 买家旺旺:" + nick + L" 旺旺ID:" + uid + L"\r\n");
    // The uid is only logged here, as the write finds its rows by order number; still, a failed
    // lookup has returned before this point and nothing is written.
    CUserDB* db = OpenTradeDB(m_context);
    // A null database short-circuits to a failed write, which ReportWrite logs.
    ReportWrite(db && SetBuyerNickOfTrade(*db, nick, tid), L"订单：" + tid + L" 买家旺旺：" + nick);
}

void CBuyerNickUidImport::CheckByNick(const std::wstring& nick)
{
    std::wstring reason;
    const std::wstring uid =
        AskUid(BuildOpenUidGetByNickRequest(nick, *m_context.credentials), reason);
    if (uid.empty()) {
        m_sink.Log(LogSeverity::Error,
                   L"买家旺旺：" + nick + L" 生成ID返回错误：" + reason + L"\r\n");
        return;
    }
    m_sink.Log(LogSeverity::Info, L"买家旺旺:" + nick + L" 旺旺ID:" + uid + L"\r\n");
    CUserDB* db = OpenTradeDB(m_context);
    // Here the uid itself selects the rows, so the write cannot be done without the answer.
    ReportWrite(db && SetBuyerNickOfOpenUid(*db, nick, uid), L"买家旺旺：" + nick);
}

std::wstring CBuyerNickUidImport::AskUid(const std::wstring& request, std::wstring& reason)
{
    JsonItemRef answer;
    if (ExecuteTopRequest(m_errorText, L"", request, m_cancel, answer, *m_context.top) != kApiOk) {
        // The text is copied out at once because m_errorText is shared by all calls of this
        // object.
        reason = m_errorText.Get();
        return {};
    }
    const cJSON* first =
        FirstOpenUid(JsonFindItem(answer, "open_uids", false, kJsonUnlimitedDepth));
    if (!first) {
        reason = L"返回结果中没有open_uids";
        return {};
    }
    // An entry without a usable uid gets a reason of its own, so the log tells it from a failed
    // call and from a missing list.
    std::wstring uid = JsonItemToString(cJSON_GetObjectItemCaseSensitive(first, "buyer_open_uid"));
    if (uid.empty())
        reason = L"返回的buyer_open_uid为空";
    return uid;
}

void CBuyerNickUidImport::ReportWrite(bool written, const std::wstring& what)
{
    if (!written)
        m_sink.Log(LogSeverity::Error, what + L" 写入本地订单失败");
}
