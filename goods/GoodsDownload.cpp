/*
 * Downloads a shop's goods state by state and merges them into its stock database. Run walks the
 * states; for each one DownloadItemsOfState requests pages, newest change first, and hands each
 * answer to StorePage, which reads the goods through a member table and writes the page as one
 * transaction. Past the page window, paging starts again at page 1 with the last handled good's
 * modified time as the new upper end. The page request is passed in as a function, so the loop
 * does not depend on how pages are fetched. The stop event is looked at between pages, never
 * inside one.
 */
#include "goods/GoodsDownload.h"

#include "common/JsonReadHelpers.h"
#include "common/StringHelpers.h"
#include "db/UserStockDB.h"
#include "net/ItemRequests.h"

#include <cstdint>
#include <cwchar>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace {

// How each member of a good is read; an unlisted member is ignored.
struct GoodMember {
    // Decides which one of the three member pointers is set; the other two stay null and must not
    // be used.
    enum class Kind { Text, Unsigned, Flag } kind;
    std::wstring ShortItemRecord::*text = nullptr;
    int ShortItemRecord::*number = nullptr;
    bool ShortItemRecord::*flag = nullptr;
    // The entry's position in the list, used to mark the member as already read.
    int bit = 0;
};

// Built once, on the first call, and only read afterwards; the language makes that first
// initialisation safe across threads. The keys are views of string literals, which live as long as
// the program.
const std::unordered_map<std::string_view, GoodMember>& GoodMembers()
{
    using R = ShortItemRecord;
    using K = GoodMember::Kind;
    static const std::unordered_map<std::string_view, GoodMember> members = [] {
        const std::pair<const char*, GoodMember> list[] = {
            {"num_iid", {K::Text, &R::num_iid}},
            {"title", {K::Text, &R::title}},
            {"nick", {K::Text, &R::nick}},
            {"type", {K::Text, &R::type}},
            {"cid", {K::Text, &R::cid}},
            {"seller_cids", {K::Text, &R::seller_cids}},
            {"props", {K::Text, &R::props}},
            {"pic_url", {K::Text, &R::pic_url}},
            {"list_time", {K::Text, &R::list_time}},
            {"delist_time", {K::Text, &R::delist_time}},
            {"price", {K::Text, &R::price}},
            {"modified", {K::Text, &R::modified}},
            {"approve_status", {K::Text, &R::approve_status}},
            {"postage_id", {K::Text, &R::postage_id}},
            {"outer_id", {K::Text, &R::outer_id}},
            {"num", {K::Unsigned, nullptr, &R::num}},
            {"valid_thru", {K::Unsigned, nullptr, &R::valid_thru}},
            {"sold_quantity", {K::Unsigned, nullptr, &R::sold_quantity}},
            {"has_discount", {K::Flag, nullptr, nullptr, &R::has_discount}},
            {"has_invoice", {K::Flag, nullptr, nullptr, &R::has_invoice}},
            {"has_warranty", {K::Flag, nullptr, nullptr, &R::has_warranty}},
            {"has_showcase", {K::Flag, nullptr, nullptr, &R::has_showcase}},
            {"is_virtual", {K::Flag, nullptr, nullptr, &R::is_virtual}},
            {"is_taobao", {K::Flag, nullptr, nullptr, &R::is_taobao}},
            {"is_ex", {K::Flag, nullptr, nullptr, &R::is_ex}},
            {"is_cspu", {K::Flag, nullptr, nullptr, &R::is_cspu}},
        };
        std::unordered_map<std::string_view, GoodMember> map;
        int bit = 0;
        for (auto [key, member] : list) {
            // The 26 entries get bits 0 to 25, which fit the 32-bit mask in ReadShortItem. More
            // than 32 entries would need a wider mask.
            member.bit = bit++;
            map.emplace(key, member);
        }
        return map;
    }();
    return members;
}

} // namespace

// The state is matched as a whole value, not bit by bit: 7 (1 + 2 + 4) has a name of its own,
// while another sum such as 3 gives the unknown text.
const wchar_t* GoodsStateName(int state)
{
    switch (state) {
    case 32:
        return L"线上在售";
    case 1:
        return L"线上仓库定时上架";
    case 2:
        return L"线上仓库从未上架";
    case 4:
        return L"线上仓库我下架的";
    case 8:
        return L"线上仓库全部卖完";
    case 16:
        return L"线上仓库违规下架";
    case 7:
        return L"等待所有上架";
    default:
        return L"未知";
    }
}

ShortItemRecord ReadShortItem(const cJSON* good, int state)
{
    ShortItemRecord item;
    // The state comes from the query, not from the good's JSON. A null good yields a record with
    // only this set.
    item.banner = state;
    const auto& members = GoodMembers();
    // One pass over the good's members; as with a lookup by key, the first
    // of two equal keys counts.
    std::uint32_t seen = 0;
    for (const cJSON* value = good ? good->child : nullptr; value; value = value->next) {
        // Elements of a JSON array have no name, and a null pointer must not become a string_view
        // key.
        if (!value->string)
            continue;
        const auto found = members.find(value->string);
        // "title" is bit 1, so reading it sets mask 2; a second "title" finds that bit set and is
        // skipped.
        if (found == members.end() || (seen & (1u << found->second.bit)))
            continue;
        const GoodMember& member = found->second;
        seen |= 1u << member.bit;
        switch (member.kind) {
        case GoodMember::Kind::Text:
            item.*member.text = JsonItemToString(value);
            break;
        case GoodMember::Kind::Unsigned:
            // Parsing stops at the first non-digit, so "12.5" gives 12 and text without a leading
            // number gives 0.
            item.*member.number =
                static_cast<int>(wcstoul(JsonItemToString(value).c_str(), nullptr, 10));
            break;
        case GoodMember::Kind::Flag:
            // Exactly "true" sets the flag; any other text, "True" and "1" included, clears it.
            item.*member.flag = JsonItemToStringA(value) == "true";
            break;
        }
    }
    return item;
}

GoodsPageRequest PlatformGoodsPageRequest(const std::wstring& nick, ManualResetEvent* cancel,
                                          const PlatformCallContext& context)
{
    // Nick and context are copied into the function, but cancel is only a pointer: its event must
    // live as long as the returned function is called.
    return [nick, cancel, context](const ShopItemQuery& query, JsonItemRef& answer,
                                   std::wstring& errorText) {
        const ApiResult result = DownloadShopItems(nick, query, cancel, answer, context);
        if (result != kApiOk)
            errorText = g_ItemClientSettings.m_errorText.Get();
        return result;
    };
}

// The request is called unchecked and so must hold a function. An empty finder is allowed and
// makes each state end at once.
CGoodsDownload::CGoodsDownload(std::wstring nick, DatabaseFinder findDatabase,
                               GoodsPageRequest request, IJobSink& sink, const CStopEvent& stop)
    : m_nick(std::move(nick)), m_findDatabase(std::move(findDatabase)),
      m_request(std::move(request)), m_sink(sink), m_stop(stop)
{
}

void CGoodsDownload::Log(std::wstring text)
{
    m_sink.Log(LogSeverity::Info, std::move(text));
}

// The log gets a copy and the status the moved original, so the log call has to come first.
void CGoodsDownload::LogAndStatus(std::wstring text)
{
    Log(text);
    m_sink.SetStatus(0, std::move(text));
}

// The states run independently: a failure in one does not keep the next from being tried, and
// after a stop each remaining state returns before its first request.
void CGoodsDownload::Run()
{
    Log(L"开始下载店铺宝贝");
    if (m_nick.empty())
        Log(L"请选择店铺");
    else
        for (int state : kDownloadedGoodsStates)
            DownloadItemsOfState(state);
    LogAndStatus(m_stop.IsSet() ? L"退出下载店铺宝贝" : L"完成下载店铺宝贝");
}

// Returns kApiCancelled when a stop is seen before the first request or at the top of the loop.
// Everything else returns 0, including a missing database or a failed request, whose error text
// goes to the log.
ApiResult CGoodsDownload::DownloadItemsOfState(int state)
{
    CUserStockDB* db = m_findDatabase ? m_findDatabase(m_nick) : nullptr;
    if (!db)
        return 0;
    const std::wstring name = GoodsStateName(state);
    // The descending order matters: the last good of a page is then its oldest, so its modified
    // time can bound the next window.
    ShopItemQuery query{state, 1, kGoodsPageSize, L"modified:desc", L""};
    if (m_stop.IsSet())
        return kApiCancelled;
    Log(L"开始下载" + name + L"宝贝......");

    JsonItemRef answer;
    std::wstring error;
    int page = 1;
    int total = 0;
    int stateCount = 0;
    std::wstring lastModified;
    bool requested = m_request(query, answer, error) == kApiOk;
    if (!requested)
        Log(error);
    while (requested) {
        if (m_stop.IsSet())
            return kApiCancelled;
        // Page 1 comes round again with each window, and the total has to be read anew because the
        // changed end date covers fewer goods.
        if (query.page_no == 1) {
            const std::wstring totalText =
                JsonGetStringEx(answer, "total_results", kJsonUnlimitedDepth);
            total = static_cast<int>(wcstol(totalText.c_str(), nullptr, 10));
            if (totalText.empty() || total < 1)
                break;
            const std::wstring counted =
                L" 共" + std::to_wstring(total) + L" 截止日期:" + query.end_modified;
            Log(L"开始下载" + name + L"宝贝" + counted);
            m_sink.SetStatus(0, L"正在下载" + name + L"宝贝" + counted);
        }
        // Compared after storing, to see whether the page handled anything; a page whose goods
        // were all skipped counts as empty too.
        const int handledBefore = stateCount;
        if (!StorePage(*db, answer, state, page, stateCount, lastModified))
            break;
        // An empty page would page on for ever, and so would a new window
        // that starts at the same good as the last.
        if (stateCount == handledBefore || static_cast<long long>(page) * kGoodsPageSize >= total)
            break;
        // Inside the window only the page number moves. With a page size of 200 and a total of
        // 450, page 3 reaches 600 and the check above has already ended the loop.
        if (page < kGoodsPageWindow) {
            ++page;
            ++query.page_no;
        } else {
            // A window ending at the same time as the current one would return the same goods
            // again.
            if (lastModified == query.end_modified)
                break;
            page = 1;
            query.page_no = 1;
            query.end_modified = lastModified;
        }
        // Cleared so that a request failing without a text does not log an earlier one.
        error.clear();
        if (m_request(query, answer, error) != kApiOk) {
            Log(error);
            break;
        }
    }
    // The stop event is asked again because a failed request leaves the loop without passing the
    // check at its top.
    LogAndStatus((m_stop.IsSet() ? L"退出" : L"完成") + name + L"宝贝下载");
    return 0;
}

// Returns false when the answer holds no goods array or the page could not be saved; either ends
// the state. An empty array is committed as an empty page and returns true.
bool CGoodsDownload::StorePage(CUserStockDB& db, const JsonItemRef& answer, int state, int page,
                               int& stateCount, std::wstring& lastModified)
{
    const cJSON* items = JsonFindItem(answer, "items", false, kJsonUnlimitedDepth);
    // The goods array is the first child of "items", whatever its name.
    const cJSON* goods = items ? items->child : nullptr;
    if (!cJSON_IsArray(goods))
        return false;
    Log(L"第" + std::to_wstring(page) + L"页 " + std::to_wstring(cJSON_GetArraySize(goods)) +
        L"个宝贝");

    // The page is one transaction, and no other thread's statement may join it.
    std::lock_guard lock(db.StatementLock());
    bool written = db.ExecDML("begin;") >= 0;
    for (const cJSON* good = written ? goods->child : nullptr; good; good = good->next) {
        ShortItemRecord item = ReadShortItem(good, state);
        // Stored, a good without its id or of another shop would stand in
        // this shop's stock as its own.
        if (item.num_iid.empty() || (!item.nick.empty() && item.nick != m_nick)) {
            Log((item.num_iid.empty() ? L"跳过 没有宝贝编号的宝贝:" : L"跳过 其他店铺的宝贝:") +
                item.title);
            continue;
        }
        // Taken only from goods that pass the check above, so a skipped good never sets the end of
        // the next window.
        lastModified = item.modified;
        const wchar_t* logText;
        int changed = 0;
        // The lookup picks the write: a missing good is inserted, a changed one updated, and for
        // any other result only SetShortItemState is called with its id.
        switch (db.FindShortItem(item)) {
        case kShortItemMissing:
            changed = db.ExecDMLWide(BuildShortItemInsertSql(item));
            logText = L" 新增 下载宝贝:";
            break;
        case kShortItemChanged:
            // Set before the statement is built, since the builder is given only the item.
            item.dbstate = 2;
            changed = db.ExecDMLWide(BuildShortItemUpdateSql(item));
            logText = L" 更新 下载宝贝:";
            break;
        default:
            changed = db.SetShortItemState(item.num_iid);
            logText = L" 跳过 宝贝:";
        }
        if (changed < 0) {
            written = false;
            break;
        }
        ++stateCount;
        ++m_runningCount;
        Log(L"[" + std::to_wstring(stateCount) + L"] " + std::to_wstring(m_runningCount) + logText +
            item.title);
    }
    // The commit is tried only if the begin and every write succeeded. A failed commit falls
    // through to the rollback, which is skipped when no transaction is open, as after a failed
    // begin.
    if (written && db.ExecDML("commit;") >= 0)
        return true;
    // A page is stored whole or not at all; the state's download ends here.
    if (db.inTransaction())
        db.ExecDML("rollback;");
    Log(L"保存宝贝到数据库失败，本页宝贝未保存");
    return false;
}
